#!/usr/bin/env bash
# wine.sh start|stop PREFIX WINE64: one wine server for a whole ctest run
# of a Windows build, so that each test need not start its own. Its stdio
# goes to /dev/null: wine's daemons would otherwise hold ctest's pipes open.
set -euo pipefail
export WINEPREFIX=$2 WINEDEBUG=-all
wineserver=$(dirname "$3")/wineserver
case $1 in
start)
    mkdir -p "$WINEPREFIX"
    "$wineserver" -p </dev/null >/dev/null 2>&1
    # The first program lays out the prefix; later ones find it ready.
    "$3" cmd /c exit </dev/null >/dev/null 2>&1 || true
    echo "wine: server up for $WINEPREFIX"
    ;;
stop)
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    echo "wine: server stopped"
    ;;
esac
