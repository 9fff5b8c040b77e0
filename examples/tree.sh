#!/usr/bin/env bash
# tree.sh DIR: sort every regular .tga file under DIR by what kestrum says
# of it, one kestrum a core, each name quoted so that no byte of it
# reaches a terminal raw.
set -euo pipefail
if (($# != 1)); then
    echo "usage: tree.sh DIR" >&2
    exit 2
fi
# One file: its status, and whether kestrum wrote to standard error,
# which it does exactly when it could not give its verdict.
probe() {
    local err status=0 name
    err=$(kestrum "$1" 2>&1 >/dev/null) || status=$?
    LC_ALL=C printf -v name %q "$1"
    case $status,$err in
        1,) echo "small: $name" ;;
        0,) echo "not small: $name" ;;
        0,"KESTRUM: Can't open "*) echo "cannot open: $name" ;;
        0,*) echo "cannot read: $name" ;;
        2,*) echo "refused (depth below 24): $name" ;;
        *) echo "not probed (status $status): $name" ;;
    esac
}
export -f probe
find "$1" -type f -iname '*.tga' -print0 |
    xargs -0 -r -P"$(getconf _NPROCESSORS_ONLN)" -n1 bash -c 'probe "$1"' bash
