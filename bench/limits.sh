#!/usr/bin/env bash
# bench/limits.sh OPTION COMMAND...: the smallest value of `ulimit OPTION`
# (-v, -d or -s, in KiB) under which COMMAND still answers: it gives the
# status and standard output it gives with no limit. Found by bisection
# between 1 and 65,536 KiB, each try a shell that sets the limit and execs
# COMMAND. The kernel places the stack at a random offset, so that -s
# holds in one run and not the next: bisect it under setarch -R. A
# benchmark, not a test: bench/README.md keeps its figures.
#
#   bash bench/limits.sh -v /bin/true
#   bash bench/limits.sh -v build-native/kestrum samples/small.tga
#   setarch -R bash bench/limits.sh -s build-native/kestrum samples/small.tga
set -uo pipefail
option=$1
shift

answer() { # answer [LIMIT]: the status and standard output, on one line
    local out status
    out=$(if [[ -n ${1:-} ]]; then ulimit "$option" "$1"; fi; exec "${@:2}" 2>/dev/null)
    status=$?
    printf '%s %s' "$status" "$out"
}

wanted=$(answer "" "$@")
lo=1 hi=65536
[[ $(answer $hi "$@") == "$wanted" ]] || {
    echo "limits: $* gives no answer even under ulimit $option $hi" >&2
    exit 1
}
# The answer at hi, none at lo - 1: halve the gap.
while ((lo < hi)); do
    mid=$(((lo + hi) / 2))
    if [[ $(answer $mid "$@") == "$wanted" ]]; then hi=$mid; else lo=$((mid + 1)); fi
done
echo "$hi"
