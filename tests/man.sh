#!/usr/bin/env bash
# man.sh: the manual page formats without a single groff warning.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v groff >/dev/null; then
    echo "man: skipped: groff is not installed"
    exit 77
fi
log=$(groff -t -man -ww -z man/kestrum.1 2>&1)
if [[ -n $log ]]; then
    echo "$log"
    exit 1
fi
echo "man: ok"
