#!/usr/bin/env bash
# atlas.sh FILE: sort one image by the status kestrum gives it; kestrum's
# own line names the file, escaped where a terminal shows it. Ends 0 when
# kestrum gave its answer, whatever it was, 1 when kestrum did not run,
# and 2 on a wrong argument count, as atlas.cmd does.
set -euo pipefail
if (($# != 1)); then
    echo "usage: atlas.sh FILE" >&2
    exit 2
fi
status=0
kestrum "$1" || status=$?
case $status in
    1) echo "atlas.sh: small, pack it into the atlas" ;;
    0) echo "atlas.sh: large or unreadable" ;;
    2) echo "atlas.sh: refused (depth below 24)" ;;
    *)
        echo "atlas.sh: not probed: kestrum did not run (status $status)"
        exit 1
        ;;
esac
