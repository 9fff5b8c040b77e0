#!/usr/bin/env bash
# readme.sh KESTRUM: the README's two shell examples, as written, with
# this build's kestrum on PATH: atlas.sh on one file of each outcome and
# where kestrum is not on PATH, and the tree example on a tree of every
# outcome, with names that hold blanks and line feeds. Both run under
# set -euo pipefail, end with status 0 and say what became of each file.
set -euo pipefail
source "$(dirname "$0")/need.sh"
src=$(realpath "$(dirname "$0")/..")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "readme: FAIL: $*"; failed=1; }

# The Nth ```bash block of the README.
block() { awk -v n="$1" '/^```bash$/ { k++; next } /^```$/ { if (k == n) exit } k == n' "$src/README.md"; }
block 1 >"$tmp/atlas.sh"
block 2 >"$tmp/tree.sh"
mkdir "$tmp/bin" "$tmp/textures" "$tmp/textures/sub"
cp "$1" "$tmp/bin/kestrum"
cd "$tmp"
small=$src/samples/small.tga
cp "$small" small.tga
cp "$src/samples/large.tga" large.tga
cp "$src/fuzz/corpus/depth8_16" depth8.tga
for name in small.tga 'a b.tga' $'line\nfeed.tga' sub/deep.tga; do cp "$small" "textures/$name"; done
cp "$src/samples/large.tga" textures/large.tga
cp "$src/fuzz/corpus/depth8_16" textures/depth8.tga
head -c 17 "$small" >textures/short.tga

# atlas.sh FILE: what it prints, both streams, and its status.
atlas() { # atlas WANT PATH ARGS...
    local want=$1 got status=0
    got=$(PATH=$2 "$BASH" atlas.sh "${@:3}" 2>&1) || status=$?
    [[ $got == "$want" && $status -eq 0 ]] ||
        fail "atlas.sh ${*:3} printed, status $status:"$'\n'"$got"$'\n'"where the README means:"$'\n'"$want"
}
path=$tmp/bin:$PATH
atlas $'small.tga is small tgafile (16,16)\nsmall.tga: small, pack it into the atlas' "$path" small.tga
atlas $'large.tga is not small tgafile (64,48)\nlarge.tga: large or unreadable' "$path" large.tga
atlas $'Wrong bitdepth (    8) : depth8.tga\ndepth8.tga: refused (depth below 24)' "$path" depth8.tga
atlas $'KESTRUM: Can\'t open gone.tga for reading\ngone.tga: large or unreadable' "$path" gone.tga
# An empty PATH, since a kestrum may be installed on this machine: atlas.sh
# needs nothing but bash's builtins.
mkdir "$tmp/nothing"
got=$(PATH=$tmp/nothing "$BASH" atlas.sh small.tga 2>/dev/null) || fail "atlas.sh without kestrum failed"
[[ $got == "small.tga: not probed: kestrum did not run (status 127)" ]] ||
    fail "atlas.sh without kestrum printed: $got"

status=0
got=$(PATH=$path bash tree.sh | sort) || status=$?
want=$(printf '%s\n' "small: textures/small.tga" "small: textures/a b.tga" \
    $'small: textures/line\nfeed.tga' "small: textures/sub/deep.tga" \
    "large or unreadable: textures/large.tga" "large or unreadable: textures/short.tga" \
    "refused: textures/depth8.tga" | sort)
[[ $status -eq 0 ]] || fail "the tree example ended with status $status"
[[ $got == "$want" ]] || fail "the tree example printed:"$'\n'"$got"$'\n'"where every file is:"$'\n'"$want"
[[ $failed -eq 0 ]] && echo "readme: ok: atlas.sh and the tree example"
exit $failed
