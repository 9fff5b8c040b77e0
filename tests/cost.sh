#!/usr/bin/env bash
# cost.sh BINARY BAR: the probe must cost what a bare C program costs.
# Fails if the binary loads more than the C library, if a probe takes more
# than BAR times the instructions of /bin/true (1.10 for a dynamic binary,
# 0.5 for a static one), or if a 64 GiB sparse file costs 1 % more than an
# 18-byte one. Instruction counts (callgrind) do not depend on
# how busy the machine is.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$src/bench/instructions.sh"
bin=$(realpath "$1")
bar=$2
cd "$tmp"

needed=$(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
echo "cost: loads: ${needed:-nothing (static)}"
! grep -q 'libstdc++\|libgcc_s' <<<"$needed" || fail "the C++ runtime is loaded at start-up"

# The 18-byte header of a small image, and the same header before a hole,
# under a name of the same length, so that only the size differs.
cp "$src/fuzz/corpus/small" h.tga
cp h.tga s.tga
truncate -s 64G s.tga
floor=$(instructions /bin/true)
probe=$(instructions "$bin" h.tga)
sparse=$(instructions "$bin" s.tga)
awk -v f="$floor" -v p="$probe" -v s="$sparse" -v bar="$bar" 'BEGIN {
    printf "cost: /bin/true %d, probe %d (%.3f x), 64 GiB sparse %d (%+.2f %%)\n", f, p, p / f, s, (s - p) * 100 / p
    exit !(p <= bar * f && s <= 1.01 * p && s >= 0.99 * p)
}' || fail "over $bar x /bin/true, or the file size shows"
finish "within $bar x /bin/true, whatever the file's size"
