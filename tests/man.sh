#!/usr/bin/env bash
# man.sh: the manual page formats without a single groff warning, as the
# Linux packages ship it and as the Windows zip's text (-rwindows=1).
set -euo pipefail
source "$(dirname "$0")/need.sh"
cd "$(dirname "$0")/.."
log=$(groff -t -man -ww -z man/kestrum.1 2>&1; groff -t -man -ww -z -rwindows=1 man/kestrum.1 2>&1)
if [[ -n $log ]]; then
    echo "$log"
    exit 1
fi
echo "man: ok"
