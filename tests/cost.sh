#!/usr/bin/env bash
# cost.sh BINARY FLOOR TRUE_BAR FLOOR_BAR: the probe must cost what a bare
# C program costs. Fails if the binary loads more than the C library, if
# a probe takes more than TRUE_BAR times the instructions of /bin/true or
# FLOOR_BAR times those of FLOOR (bench/floor.cpp, the least program that
# gives the same answer, built and linked as kestrum is), if it makes a
# system call that FLOOR does not but the two that ignore SIGPIPE and
# SIGXFSZ, or if a 64 GiB sparse file costs 1 % more than an 18-byte one.
# Instruction counts (callgrind) do not depend on how busy the machine is;
# they leave out the kernel's share, so a system call's cost shows only in
# the list.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$src/bench/instructions.sh"
bin=$(realpath "$1")
floor_bin=$(realpath "$2")
true_bar=$3
floor_bar=$4
cd "$tmp"

needed=$(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
echo "cost: loads: ${needed:-nothing (static)}"
! grep -q 'libstdc++\|libgcc_s' <<<"$needed" || fail "the C++ runtime is loaded at start-up"

# The 18-byte header of a small image, and the same header before a hole,
# under a name of the same length, so that only the size differs.
fixtures .
head -c 18 small.tga >h.tga
cp h.tga s.tga
truncate -s 64G s.tga
true_count=$(instructions /bin/true)
floor=$(instructions "$floor_bin" h.tga)
probe=$(instructions "$bin" h.tga)
sparse=$(instructions "$bin" s.tga)
awk -v t="$true_count" -v f="$floor" -v p="$probe" -v s="$sparse" 'BEGIN {
    printf "cost: /bin/true %d, floor %d, probe %d: %.3f x /bin/true, %.3f x the floor; 64 GiB sparse %d (%+.2f %%)\n",
        t, f, p, p / t, p / f, s, (s - p) * 100 / p }'
awk -v t="$true_count" -v p="$probe" -v bar="$true_bar" 'BEGIN { exit !(p <= bar * t) }' ||
    fail "over $true_bar x /bin/true"
awk -v f="$floor" -v p="$probe" -v bar="$floor_bar" 'BEGIN { exit !(p <= bar * f) }' ||
    fail "over $floor_bar x the floor"
awk -v p="$probe" -v s="$sparse" 'BEGIN { exit !(s <= 1.01 * p && s >= 0.99 * p) }' ||
    fail "the file size shows"

# The system calls of a run, by name, one a line, sorted: valgrind traces
# them, a call that ends later on a line of its own (" ... ").
calls() {
    valgrind --tool=none --trace-syscalls=yes "$@" 2>&1 >/dev/null |
        sed -n 's/^SYSCALL\[[0-9,]*\]([0-9 ]*) \([a-z_0-9]*\) *(.*/\1/p' | sort
}
extra=$(comm -23 <(calls "$bin" h.tga) <(calls "$floor_bin" h.tga) | tr '\n' ' ')
echo "cost: system calls beside the floor's: ${extra:-none}"
[[ $extra == "sys_rt_sigaction sys_rt_sigaction " ]] ||
    fail "the probe's system calls are the floor's and two rt_sigaction (SIGPIPE and SIGXFSZ ignored), not these: ${extra:-none}"
finish "within $true_bar x /bin/true and $floor_bar x the floor, whatever the file's size, with the floor's system calls"
