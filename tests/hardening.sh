#!/usr/bin/env bash
# hardening.sh BINARY dynamic|static|static-pie [OBJDUMP]: the binary
# carries the hardening Debian gives its packages. A dynamic one: hardening-check
# finds PIE, stack protection, fortified functions, read-only relocations
# and immediate binding. A static one, read off its headers and code
# (hardening-check reads only dynamic symbols, so it cannot), on any
# processor with the build's objdump (OBJDUMP): no loader and no library,
# read-only relocations and stack protection, fortified functions where
# the C library has them (glibc's; musl has none), and as a static PIE
# position independence and immediate binding too.
#
# Fortify shows only as __NAME_chk calls: always for printf, for the rest
# only where the compiler knows an object's size. So a binary with none
# passes where it calls no printf, nor (dynamic) any function that has a
# __NAME_chk but read, memcpy and poll, which the tool calls on a caller's
# buffer, of a size unknown there, or on one pollfd, a size known safe.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bin=$1
if [[ $2 == dynamic ]]; then
    # Debian 12's own start files carry no CET marks, so no binary here can
    # claim control-flow protection; /usr/bin/file cannot either.
    status=0
    report=$(hardening-check --verbose --nocfprotection --nofortify "$bin") || status=$?
    unchecked=$(sed -n 's/^\tunprotected: //p' <<<"$report" | grep -v -x -E 'read|memcpy|poll' || true)
    if grep -q $'^\tprotected: ' <<<"$report"; then
        fortify=yes
    elif [[ -z $unchecked ]]; then
        fortify="nothing to check (read, memcpy, poll)"
    else
        fortify="no, unchecked: ${unchecked//$'\n'/ }"
        status=1
    fi
    sed "s/^ Fortify Source functions: .*/ Fortify Source functions: $fortify/" <<<"$report"
    ((status == 0)) || fail "hardening-check finds the above missing"
    finish "$bin"
fi
check() { # check WHAT COMMAND...
    local what=$1
    shift
    if "$@" >/dev/null; then
        echo " $what: yes"
    else
        fail "$what: no"
    fi
}
# The build's own objdump, which knows its processor. A call names its
# target in the disassembly on most processors; MIPS calls through a
# register, and there the symbol table says what was linked in for the
# code to call.
code=$("${3:-objdump}" -d --no-show-raw-insn "$bin")
symbols=$(readelf -s -W "$bin")
calls() { grep -q -E "<_*$1>" <<<"$code" || grep -q -E " _*$1\$" <<<"$symbols"; }
echo "$bin:"
check "No loader (static)" bash -c "! readelf -l '$bin' | grep -q INTERP"
check "No library needed" bash -c "! readelf -d '$bin' | grep -q NEEDED"
check "Read-only relocations" grep -q GNU_RELRO <(readelf -l "$bin")
check "Stack protected" calls __stack_chk_fail
if grep -q ' _IO_2_1_stdout_$' <<<"$symbols"; then # glibc
    # The C library's own code calls no __NAME_chk, and is C: the tool's
    # functions are main and the C++ ones (_Z).
    own=$(awk '/^[0-9a-f]+ <.*>:$/ { own = $2 ~ /^<(main|_Z.*)>:$/ } own' <<<"$code")
    if calls '[a-z0-9_]+_chk'; then
        echo " Fortify Source functions: yes"
    elif grep -E '<_*v?(s|sn|f|d|as)?printf>' <<<"$own"; then
        fail "Fortify Source functions: no, and printf is called unchecked"
    else
        echo " Fortify Source functions: nothing to check (no printf)"
    fi
fi
if [[ $2 == static-pie ]]; then
    check "Position Independent Executable" grep -q 'Type: *DYN' <(readelf -h "$bin")
    check "Immediate binding" grep -q -E 'BIND_NOW|FLAGS_1.*NOW' <(readelf -d "$bin")
fi
finish "$bin"
