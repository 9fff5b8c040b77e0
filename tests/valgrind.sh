#!/usr/bin/env bash
# valgrind.sh BINARY: run BINARY under valgrind for each of the six outcomes
# and fail on any memory error, any leak, or any file descriptor beyond the
# three standard streams still open at exit.
set -euo pipefail
source "$(dirname "$0")/need.sh"
need valgrind
bin=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

header() { # header WIDTH HEIGHT DEPTH: an 18-byte header, little-endian
    printf '\0\0\2\0\0\0\0\0\0\0\0\0'
    printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8)))"
    printf "\\$(printf %03o $(($2 & 255)))\\$(printf %03o $(($2 >> 8)))"
    printf "\\$(printf %03o "$3")\\0"
}
header 16 16 24 >small.tga
header 64 48 24 >large.tga
header 16 16 8 >depth8.tga
header 16 16 24 | head -c 17 >short.tga

failed=0
probe() { # probe WANTED-STATUS ARG...
    local want=$1 log status
    shift
    log=$(mktemp -p "$dir")
    set +e
    valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
        --errors-for-leak-kinds=all --track-fds=yes --log-file="$log" "$bin" "$@" >/dev/null 2>&1
    status=$?
    set -e
    # Descriptors the tool was given (the streams, whatever the caller
    # left open) are not its own; any other still open at exit leaked.
    local open inherited
    open=$(sed -n 's/.*FILE DESCRIPTORS: \([0-9]*\) open (\([0-9]*\) std).*/\1/p' "$log")
    inherited=$(grep -c '<inherited from parent>' "$log" || true)
    # A memory error or any leak, reachable or not, shows as status 99.
    if [[ $status -ne $want || -z $open ]] || ((open - 3 - inherited != 0)); then
        echo "valgrind: FAIL: kestrum $* (status $status, wanted $want)"
        cat "$log"
        failed=1
    else
        echo "valgrind: ok: kestrum $* (status $status)"
    fi
}

probe 2                  # usage
probe 0 missing.tga      # open failure
probe 0 short.tga        # read failure
probe 2 depth8.tga       # wrong depth
probe 0 large.tga        # not small
probe 1 small.tga        # small
exit $failed
