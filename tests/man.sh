#!/usr/bin/env bash
# man.sh: the manual page formats without a single groff warning.
set -euo pipefail
source "$(dirname "$0")/need.sh"
need groff
cd "$(dirname "$0")/.."
log=$(groff -t -man -ww -z man/kestrum.1 2>&1)
if [[ -n $log ]]; then
    echo "$log"
    exit 1
fi
echo "man: ok"
