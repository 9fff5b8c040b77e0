#!/usr/bin/env bash
# codesign.sh PROGRAM: an arm64 Mach-O program carries a code signature
# whose CodeDirectory hashes every page of it as it stands: macOS on Apple
# silicon runs no arm64 program without one, and a change to its bytes
# after the link (stripping, say) would leave the hashes stale. Read with
# od, dd and sha256sum, since nothing here runs codesign.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bin=$1
invalid() { abort "$bin: $*"; }
# u32 OFFSET le|be: the 32-bit number at OFFSET.
u32() {
    local b
    read -r -a b < <(od -An -v -tx1 -j "$1" -N 4 "$bin")
    if [[ $2 == le ]]; then echo $((16#${b[3]}${b[2]}${b[1]}${b[0]})); else echo $((16#${b[0]}${b[1]}${b[2]}${b[3]})); fi
}
u8() { echo $((16#$(od -An -v -tx1 -j "$1" -N 1 "$bin" | tr -d ' '))); }

[[ $(u32 0 le) -eq $((0xfeedfacf)) ]] || invalid "not a 64-bit Mach-O file"
commands=$(u32 16 le)
at=32
signature=
for ((i = 0; i < commands; i++)); do
    if [[ $(u32 $at le) -eq $((0x1d)) ]]; then # LC_CODE_SIGNATURE
        signature=$(u32 $((at + 8)) le)
    fi
    at=$((at + $(u32 $((at + 4)) le)))
done
[[ -n $signature ]] || invalid "no code signature"
# The SuperBlob and its blobs are big-endian.
[[ $(u32 "$signature" be) -eq $((0xfade0cc0)) ]] || invalid "no signature SuperBlob"
directory=
for ((i = 0; i < $(u32 $((signature + 8)) be); i++)); do
    if [[ $(u32 $((signature + 12 + 8 * i)) be) -eq 0 ]]; then # the CodeDirectory slot
        directory=$((signature + $(u32 $((signature + 16 + 8 * i)) be)))
    fi
done
[[ -n $directory && $(u32 "$directory" be) -eq $((0xfade0c02)) ]] || invalid "no CodeDirectory"
hashes=$((directory + $(u32 $((directory + 16)) be)))
slots=$(u32 $((directory + 28)) be)
limit=$(u32 $((directory + 32)) be)
size=$(u8 $((directory + 36)))
type=$(u8 $((directory + 37)))
page=$((1 << $(u8 $((directory + 39)))))
[[ $type -eq 2 && $size -eq 32 ]] || invalid "CodeDirectory hashes are not SHA-256"
[[ $((slots * page)) -ge $limit ]] || invalid "$slots pages do not cover $limit bytes"
for ((i = 0; i < slots; i++)); do
    length=$((limit - i * page < page ? limit - i * page : page))
    got=$(dd if="$bin" bs=1 skip=$((i * page)) count=$length status=none | sha256sum | cut -d' ' -f1)
    want=$(od -An -v -tx1 -j $((hashes + i * size)) -N "$size" "$bin" | tr -d ' \n')
    [[ $got == "$want" ]] || invalid "page $i's hash is stale"
done
finish "$bin: $slots pages of $page bytes, every hash matches"
