#!/usr/bin/env bash
# hardening.sh BINARY: hardening-check finds PIE, stack protection,
# fortified functions, read-only relocations and immediate binding.
set -euo pipefail
source "$(dirname "$0")/need.sh"
need hardening-check # Debian's devscripts
# Debian 12's own start files carry no CET marks, so no binary here can
# claim control-flow protection; /usr/bin/file cannot either.
hardening-check --nocfprotection "$1"
