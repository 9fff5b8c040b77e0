#!/usr/bin/env bash
# reproducible.sh GENERATORS BUILD CONFIGURE-ARGS...: the packages
# (GENERATORS, a comma-separated list of CPack generators) made from the
# build tree BUILD, as the release makes them, and made again from a copy
# of the work tree in another folder, configured with CONFIGURE-ARGS as
# BUILD is and built afresh. With SOURCE_DATE_EPOCH set to the last
# commit's time, every package must come out byte for byte the same,
# archives with the same file order, times and owners.
set -euo pipefail
src=$(realpath "$(dirname "$0")/..")
source "$src/tests/need.sh"
if ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "reproducible.sh: skipped: $src is not a git checkout"
    exit 77
fi
IFS=, read -r -a generators <<<"$1"
build=$(realpath "$2")
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# What cpack's tools write to HOME and TMPDIR stays in this check's folder.
export HOME=$tmp/home TMPDIR=$tmp/tmp
mkdir -p "$HOME" "$TMPDIR"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
# Built as a user builds it: not through a compiler cache of CI's.
unset CMAKE_CXX_COMPILER_LAUNCHER

pack() { # pack BUILD COPY: every generator's package from BUILD into COPY/packages
    local generator
    for generator in "${generators[@]}"; do
        (cd "$1" && cpack -G "$generator" -B "$tmp/$2/packages" >/dev/null 2>&1)
    done
    (cd "$tmp/$2/packages" && find . -maxdepth 1 -type f -name 'kestrum*' | sort) >"$tmp/$2/list"
}
pack "$build" this-build
mkdir -p "$tmp/second-folder/src"
# The work tree as it stands: tracked files and new ones not ignored.
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d "" f; do if [[ -e $f ]]; then cp --parents "$f" "$tmp/second-folder/src"; fi; done)
cmake -S "$tmp/second-folder/src" -B "$tmp/second-folder/build" -DKESTRUM_TESTS=OFF "$@" >/dev/null
cmake --build "$tmp/second-folder/build" >/dev/null
pack "$tmp/second-folder/build" second-folder
cmp -s "$tmp/this-build/list" "$tmp/second-folder/list" || {
    echo "reproducible: FAIL: the two builds made different packages"
    exit 1
}
failed=0
while read -r package; do
    sums=$(cd "$tmp" && sha256sum {this-build,second-folder}/packages/"$package")
    echo "$sums"
    [[ $(cut -d' ' -f1 <<<"$sums" | uniq | wc -l) -eq 1 ]] || { echo "reproducible: FAIL: $package differs"; failed=1; }
done <"$tmp/this-build/list"
[[ -s $tmp/this-build/list ]] || { echo "reproducible: FAIL: no package made"; failed=1; }
[[ $failed -eq 0 ]] && echo "reproducible: ok: ${generators[*]} the same from both folders (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
exit $failed
