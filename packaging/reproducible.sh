#!/usr/bin/env bash
# reproducible.sh: build the tool and its .deb twice, from copies of the
# work tree in two different folders, with SOURCE_DATE_EPOCH set to the last
# commit's time; both must come out byte for byte the same.
set -euo pipefail
src=$(realpath "$(dirname "$0")/..")
source "$src/tests/need.sh"
if ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "reproducible.sh: skipped: $src is not a git checkout"
    exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

for copy in first second-folder; do
    mkdir -p "$tmp/$copy/src"
    # The work tree as it stands: tracked files and new ones not ignored.
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d "" f; do if [[ -e $f ]]; then cp --parents "$f" "$tmp/$copy/src"; fi; done)
    cmake -S "$tmp/$copy/src" -B "$tmp/$copy/build" -DKESTRUM_TESTS=OFF >/dev/null
    cmake --build "$tmp/$copy/build" >/dev/null
    (cd "$tmp/$copy/build" && cpack -G DEB >/dev/null 2>&1)
done
sums=$(cd "$tmp" && sha256sum ./*/build/kestrum ./*/build/kestrum_*.deb)
echo "$sums"
if [[ $(cut -d' ' -f1 <<<"$sums" | uniq | wc -l) -ne 2 ]]; then
    echo "reproducible: FAIL: the two builds differ"
    exit 1
fi
echo "reproducible: ok: kestrum and its .deb are the same from both folders (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
