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
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bin=$1
if [[ $2 == dynamic ]]; then
    # Debian 12's own start files carry no CET marks, so no binary here can
    # claim control-flow protection; /usr/bin/file cannot either.
    hardening-check --nocfprotection "$bin" || fail "hardening-check finds the above missing"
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
    check "Fortify Source functions" calls '(vsnprintf|read)_chk'
fi
if [[ $2 == static-pie ]]; then
    check "Position Independent Executable" grep -q 'Type: *DYN' <(readelf -h "$bin")
    check "Immediate binding" grep -q -E 'BIND_NOW|FLAGS_1.*NOW' <(readelf -d "$bin")
fi
finish "$bin"
