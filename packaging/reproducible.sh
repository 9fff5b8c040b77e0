#!/usr/bin/env bash
# reproducible.sh GENERATORS CONFIGURE-ARGS...: build the tool and its
# packages (GENERATORS, a comma-separated list of CPack generators) twice,
# from copies of the work tree in two different folders, configured alike
# with CONFIGURE-ARGS and SOURCE_DATE_EPOCH set to the last commit's time;
# every package must come out byte for byte the same, archives with the
# same file order, times and owners.
set -euo pipefail
src=$(realpath "$(dirname "$0")/..")
source "$src/tests/need.sh"
if ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "reproducible.sh: skipped: $src is not a git checkout"
    exit 77
fi
IFS=, read -r -a generators <<<"$1"
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# What cpack's tools write to HOME and TMPDIR stays in this check's folder.
export HOME=$tmp/home TMPDIR=$tmp/tmp
mkdir -p "$HOME" "$TMPDIR"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

for copy in first second-folder; do
    mkdir -p "$tmp/$copy/src"
    # The work tree as it stands: tracked files and new ones not ignored.
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d "" f; do if [[ -e $f ]]; then cp --parents "$f" "$tmp/$copy/src"; fi; done)
    cmake -S "$tmp/$copy/src" -B "$tmp/$copy/build" -DKESTRUM_TESTS=OFF "$@" >/dev/null
    cmake --build "$tmp/$copy/build" >/dev/null
    for generator in "${generators[@]}"; do
        (cd "$tmp/$copy/build" && cpack -G "$generator" -B "$tmp/$copy/packages" >/dev/null 2>&1)
    done
    (cd "$tmp/$copy/packages" && find . -maxdepth 1 -type f -name 'kestrum*' | sort) >"$tmp/$copy/list"
done
cmp -s "$tmp/first/list" "$tmp/second-folder/list" || {
    echo "reproducible: FAIL: the two builds made different packages"
    exit 1
}
failed=0
while read -r package; do
    sums=$(cd "$tmp" && sha256sum {first,second-folder}/packages/"$package")
    echo "$sums"
    [[ $(cut -d' ' -f1 <<<"$sums" | uniq | wc -l) -eq 1 ]] || { echo "reproducible: FAIL: $package differs"; failed=1; }
done <"$tmp/first/list"
[[ -s $tmp/first/list ]] || { echo "reproducible: FAIL: no package made"; failed=1; }
[[ $failed -eq 0 ]] && echo "reproducible: ok: ${generators[*]} the same from both folders (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
exit $failed
