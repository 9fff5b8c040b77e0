#!/usr/bin/env bash
# wine.sh start|stop KESTRUM WINE...: one wine server for a whole ctest
# run of a Windows build, so that each test need not start its own. Its
# stdio goes to /dev/null: wine's daemons would otherwise hold ctest's
# pipes open. Once it is up, the tree's KESTRUM must give the sample's
# verdict under it: a program that wine cannot run at all (a 32-bit one
# without wine32) exits 0 without a word, which would pass every test, and
# every test that runs a Windows program needs this one first.
# wine.sh table PROGRAM RESULTS WINE...: a test program on a terminal,
# since wine gives a child a pseudo console only when wine itself runs on
# one: script(1)'s, with the program's output kept in RESULTS and printed
# after; its status is the program's. WINE... is the command that runs a
# Windows program (KESTRUM_WINE_COMMAND, cmake/mingw-w64-common.cmake),
# its last word wine's loader, beside which wineserver is.
set -euo pipefail
KESTRUM_LIB=functions source "$(dirname "$0")/lib.sh"
# The prefix and the rest of wine's settings come from ctest, as the
# toolchain file gives them (KESTRUM_WINE_ENV): the server's folder in the
# prefix's TMPDIR, no menus written into HOME.
action=$1
shift
program=$1
shift
if [[ $action == table ]]; then
    results=$1
    shift
fi
wineserver=$(dirname "${!#}")/wineserver
case $action in
start)
    mkdir -p "$TMPDIR"
    # A server left over from a run that never stopped it would keep the
    # wait below from ending.
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    # Lay out a new prefix and wait until every process that does so has
    # ended (wineboot's helpers, services, rpcss, plugplay): a program
    # started while they still run can exit 1 without a word.
    "$@" wineboot --init </dev/null >/dev/null 2>&1 || true
    "$wineserver" -w </dev/null >/dev/null 2>&1
    "$wineserver" -p </dev/null >/dev/null 2>&1
    # One program starts wine's services for the run with its streams on
    # /dev/null; left to the first test, they would inherit that test's
    # pipes and hold them open.
    "$@" cmd /c exit </dev/null >/dev/null 2>&1 || true
    echo "wine: server up for $WINEPREFIX"
    sample=../samples/small.tga
    capture "$@" "$program" "$sample"
    # A Windows kestrum ends its line with CR LF.
    [[ $status -eq 1 && ${out%$'\r'} == "$(small_verdict "$sample")" ]] ||
        abort "wine runs no program of this tree: $(basename "$program") $sample gave status $status, '$out', '$err'"
    echo "wine: $(basename "$program") runs: ${out%$'\r'}"
    ;;
table)
    rm -f "$results"
    status=0
    on_terminal bash -c 'exec "$@" >"$0" 2>&1' "$results" env LC_ALL=C.UTF-8 "$@" "$program" >/dev/null ||
        status=$?
    cat "$results"
    exit $status
    ;;
stop)
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    echo "wine: server stopped"
    ;;
esac
