#!/usr/bin/env bash
# reproducible.sh GENERATORS BUILD CONFIGURE-ARGS...: the packages made
# from the build tree BUILD, as the release makes them, and made again
# from a copy of the work tree in another folder, configured with
# CONFIGURE-ARGS as BUILD is and built afresh. With SOURCE_DATE_EPOCH set
# to the last commit's time, every package must come out byte for byte the
# same, archives with the same file order, times and owners. GENERATORS
# names each CPack generator with the tools cpack runs for it, as CMake
# knows them (DEB=file+dpkg-shlibdeps,RPM=rpmbuild,TGZ): a generator whose
# tools are missing is left out, by name, and the check skips by name if
# that leaves none.
set -euo pipefail
source "$(dirname "$0")/../tests/lib.sh"
git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1 || skip "$src is not a git checkout"
IFS=, read -r -a entries <<<"$1"
build=$(realpath "$2")
shift 2
generators=()
left_out=()
for entry in "${entries[@]}"; do
    IFS=+ read -r -a tools <<<"${entry#*=}"
    [[ $entry == *=* ]] || tools=()
    missing=()
    for tool in "${tools[@]}"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
    if ((${#missing[@]})); then
        left_out+=("${entry%%=*} (not installed: ${missing[*]})")
    else
        generators+=("${entry%%=*}")
    fi
done
if ((${#left_out[@]})); then
    ((${#generators[@]})) || skip "no package can be made here: ${left_out[*]}"
    [[ ${KESTRUM_REQUIRE_CHECKS:-} != 1 ]] || fail "left out, and KESTRUM_REQUIRE_CHECKS=1: ${left_out[*]}"
    echo "$check: left out: ${left_out[*]}"
fi
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
# Built as a user builds it: not through a compiler cache of CI's.
unset CMAKE_CXX_COMPILER_LAUNCHER

pack() { # pack BUILD COPY: every generator's package from BUILD into COPY/packages
    local generator
    for generator in "${generators[@]}"; do
        (cd "$1" && logged cpack -G "$generator" -B "$tmp/$2/packages")
    done
    (cd "$tmp/$2/packages" && find . -maxdepth 1 -type f -name 'kestrum*' | sort) >"$tmp/$2/list"
}
pack "$build" this-build
worktree "$tmp/second-folder/src"
logged cmake -S "$tmp/second-folder/src" -B "$tmp/second-folder/build" -DKESTRUM_TESTS=OFF "$@"
logged cmake --build "$tmp/second-folder/build"
pack "$tmp/second-folder/build" second-folder
cmp -s "$tmp/this-build/list" "$tmp/second-folder/list" || fail "the two builds made different packages"
while read -r package; do
    sums=$(cd "$tmp" && sha256sum {this-build,second-folder}/packages/"$package")
    echo "$sums"
    [[ $(cut -d' ' -f1 <<<"$sums" | uniq | wc -l) -eq 1 ]] || fail "$package differs"
done <"$tmp/this-build/list"
[[ -s $tmp/this-build/list ]] || fail "no package made"
finish "${generators[*]} the same from both folders (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
