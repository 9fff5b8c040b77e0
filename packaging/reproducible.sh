#!/usr/bin/env bash
# reproducible.sh CONFIGURE-ARGS...: the packages that the package fixture
# made from this build tree (packages_made), made again from a copy of the
# work tree in another folder, configured with CONFIGURE-ARGS as this tree
# is and built afresh, come out byte for byte the same: with
# SOURCE_DATE_EPOCH as the fixture had it (source_date), archives with the
# same file order, times and owners. KESTRUM_CMAKE and KESTRUM_CPACK are
# the tree's own cmake and cpack.
set -euo pipefail
source "$(dirname "$0")/../tests/lib.sh"
packages_made
git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1 || skip "$src is not a git checkout"
# Every packaged file takes SOURCE_DATE_EPOCH in a script that cpack runs
# before it packs (CPACK_PRE_BUILD_SCRIPTS), which cpack runs from 3.19 on.
version=$("$KESTRUM_CPACK" --version | sed -n '1s/^cpack version //p')
[[ $(printf '%s\n' 3.19 "$version" | sort -V | head -n 1) == 3.19 ]] ||
    skip "cpack $version runs no CPACK_PRE_BUILD_SCRIPTS (3.19), through which every packaged file takes one time"
export SOURCE_DATE_EPOCH=$(source_date)
# Built as a user builds it: not through a compiler cache of CI's.
unset CMAKE_CXX_COMPILER_LAUNCHER

second=$tmp/second-folder
worktree "$second/src"
logged build_tree "$second/build" -S "$second/src" -DKESTRUM_TESTS=OFF "$@"
(cd "$second/build" && logged "$KESTRUM_CPACK" -B "$second/packages")
for package in $KESTRUM_PACKAGE_FILES; do
    [[ -f $second/packages/$package ]] || abort "the second folder made no $package"
    sums=$(sha256sum "$packages/$package" "$second/packages/$package")
    echo "$sums"
    [[ $(cut -d' ' -f1 <<<"$sums" | uniq | wc -l) -eq 1 ]] || fail "$package differs"
done
finish "$KESTRUM_PACKAGE_FILES the same from both folders (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
