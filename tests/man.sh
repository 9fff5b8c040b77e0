#!/usr/bin/env bash
# man.sh: the manual page formats without a single groff warning, as the
# Linux packages ship it and as the Windows zip's text (-rwindows=1).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
for settings in "" -rwindows=1; do
    log=$(groff -t -man -ww -z $settings "$src/man/kestrum.1" 2>&1)
    [[ -z $log ]] || fail "groff ${settings:-as the packages ship it} warns:"$'\n'"$log"
done
finish "man/kestrum.1 formats without a warning"
