#!/usr/bin/env bash
# hardening.sh BINARY dynamic|static: the binary carries the hardening
# Debian gives its packages. A dynamic one: hardening-check finds PIE,
# stack protection, fortified functions, read-only relocations and
# immediate binding. A static one (musl, which has no fortified functions)
# is a static PIE with read-only relocations, immediate binding and stack
# protection, read off its headers and code.
set -euo pipefail
source "$(dirname "$0")/need.sh"
bin=$1
if [[ $2 == dynamic ]]; then
    # Debian 12's own start files carry no CET marks, so no binary here can
    # claim control-flow protection; /usr/bin/file cannot either.
    hardening-check --nocfprotection "$bin"
    exit
fi
failed=0
check() { # check WHAT COMMAND...
    local what=$1
    shift
    if "$@" >/dev/null; then
        echo " $what: yes"
    else
        echo " $what: no"
        failed=1
    fi
}
echo "$bin:"
check "Position Independent Executable" grep -q 'Type: *DYN' <(readelf -h "$bin")
check "No loader (static)" bash -c "! readelf -l '$bin' | grep -q INTERP"
check "Read-only relocations" grep -q GNU_RELRO <(readelf -l "$bin")
check "Immediate binding" grep -q -E 'BIND_NOW|FLAGS_1.*NOW' <(readelf -d "$bin")
check "Stack protected" grep -q -E 'call.*<__stack_chk_fail' <(objdump -d --no-show-raw-insn "$bin")
exit $failed
