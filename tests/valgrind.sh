#!/usr/bin/env bash
# valgrind.sh BINARY: run BINARY under valgrind for each of the six outcomes
# and fail on any memory error, any leak, or any file descriptor beyond the
# three standard streams still open at exit.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
cd "$tmp"
fixtures .

probe() { # probe WANTED-STATUS ARG...
    local want=$1 log status out err
    shift
    log=$(mktemp -p "$tmp")
    capture valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
        --errors-for-leak-kinds=all --track-fds=yes --log-file="$log" "$bin" "$@"
    # Descriptors the tool was given (the streams, whatever the caller
    # left open) are not its own; any other still open at exit leaked.
    local open inherited
    open=$(sed -n 's/.*FILE DESCRIPTORS: \([0-9]*\) open (\([0-9]*\) std).*/\1/p' "$log")
    inherited=$(grep -c '<inherited from parent>' "$log" || true)
    # A memory error or any leak, reachable or not, shows as status 99.
    if [[ $status -ne $want || -z $open ]] || ((open - 3 - inherited != 0)); then
        fail "kestrum $* (status $status, wanted $want):"$'\n'"$(cat "$log")"
    else
        echo "valgrind: ok: kestrum $* (status $status)"
    fi
}

for outcome in $(outcomes); do
    file=$(outcome_file "$outcome")
    probe "$(outcome_status "$outcome")" ${file:+"$file"}
done
finish "no memory error, leak or open file in any outcome"
