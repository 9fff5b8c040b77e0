#!/usr/bin/env bash
# release.sh: the release, every file a user downloads, into dist/ with
# SHA256SUMS over them. Each is the very file that its tree's package
# fixture made (build-PRESET/packages/) and its package check passed on,
# which kept their hashes beside them (checked.sha256): they are checked
# against those again here. The trees are those of the presets that set
# KESTRUM_RELEASE (.ci/presets.cmake releases); a tree whose checks have
# not passed on the packages it holds is configured where it is not yet,
# built, and its package checks run first: the labels package (the
# fixture that makes them, and their check) and reproducible.
# No two trees may give a file of one name. The one file made here, the
# universal macOS tarball, is checked here: each slice of its program is
# the checked tarball's program, byte for byte, and its README.md the
# tree's, as every package holds it. SOURCE_DATE_EPOCH, for it, is the last
# commit's time unless set. `bash .ci/run release` runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
KESTRUM_LIB=functions source tests/lib.sh
check=release
SOURCE_DATE_EPOCH=$(source_date)
export SOURCE_DATE_EPOCH
mapfile -t presets < <(cmake -P .ci/presets.cmake releases)
rm -rf dist
mkdir -p dist
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
# checked PRESET: its packages are there, as its package check passed on
# them; else says why not.
checked() {
    local why
    why=$(cd "build-$1/packages" 2>&1 && sha256sum --check --quiet checked.sha256 2>&1) && return
    echo "release: $1: no packages that its checks passed on:"
    sed 's/^/  | /' <<<"$why"
    return 1
}
left_out=()
for preset in "${presets[@]}"; do
    # A family whose toolchain is not here (zig, a cross g++) is left out,
    # and said so, rather than stopping the rest.
    if ! checked "$preset"; then
        echo "release: $preset: making and checking them"
        configure=()
        [[ -f build-$preset/CMakeCache.txt ]] || configure=(--preset "$preset")
        if ! logged build_tree "build-$preset" "${configure[@]}" -- -L '^(package|reproducible)$' ||
            ! checked "$preset"; then
            left_out+=("$preset")
            continue
        fi
    fi
    while read -r _ name; do
        [[ ! -e dist/$name ]] || abort "two trees give $name, the second build-$preset"
        cp "build-$preset/packages/$name" dist/
    done <"build-$preset/packages/checked.sha256"
done

# One macOS download for either processor, where llvm-lipo joins the two
# macOS tarballs: the arm64 one with a universal kestrum, its other files
# as they are. Each slice keeps its bytes, so the arm64 one's signature
# still holds.
lipo=$(command -v llvm-lipo || command -v llvm-lipo-14 || true)
arm=$(find dist -name 'kestrum-*-macOS-arm64.tar.gz')
intel=$(find dist -name 'kestrum-*-macOS-x86_64.tar.gz')
if [[ -z $lipo ]]; then
    echo "release: no llvm-lipo here: no universal macOS tarball"
elif [[ -z $arm || -z $intel ]]; then
    echo "release: not both macOS tarballs: no universal macOS tarball"
else
    top=$(basename "$arm" .tar.gz)
    universal=${top%-arm64}-universal
    mkdir -p "$staging/universal" "$staging/thin"
    tar -xzf "$arm" -C "$staging/universal"
    tar -xzf "$intel" -C "$staging/thin"
    dir=$staging/universal/$universal
    mv "$staging/universal/$top" "$dir"
    cp "$dir/kestrum" "$staging/arm64"
    cp "$staging/thin/$(basename "$intel" .tar.gz)/kestrum" "$staging/x86_64"
    "$lipo" -create "$staging/arm64" "$staging/x86_64" -output "$dir/kestrum"
    # Each slice is, byte for byte, the program of the tarball its package
    # check passed on, and the arm64 one is still signed.
    for arch in x86_64 arm64; do
        "$lipo" -thin "$arch" "$dir/kestrum" -output "$staging/slice"
        cmp -s "$staging/slice" "$staging/$arch" ||
            abort "the universal kestrum's $arch slice is not the checked $arch program"
    done
    bash tests/codesign.sh "$staging/slice" ||
        abort "the universal kestrum's arm64 slice is not signed as the checked arm64 program is"
    # As CPack makes the others: sorted, owned by root, at SOURCE_DATE_EPOCH.
    tar -C "$staging/universal" --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime="@$SOURCE_DATE_EPOCH" -cf - "$universal" | gzip -9n >"dist/$universal.tar.gz"
    # The arm64 tarball's files, and README.md as the tree has it, byte
    # for byte, as every package holds it.
    files() { tar -tzf "$1" | grep -v '/$' | sed "s|^[^/]*/||" | sort; }
    diff <(files "$arm") <(files "dist/$universal.tar.gz") ||
        abort "the universal tarball's files are not the arm64 tarball's"
    tar -xzOf "dist/$universal.tar.gz" "$universal/README.md" | cmp -s - README.md ||
        abort "the universal tarball's README.md is not the tree's README.md, byte for byte"
fi

(cd dist && sha256sum -- * >SHA256SUMS)
cat dist/SHA256SUMS
echo "release: $(($(wc -l <dist/SHA256SUMS))) files in dist/, with SHA256SUMS"
if ((${#left_out[@]})); then
    echo "release: left out, since they did not configure, build or pass their package checks here: ${left_out[*]}"
    # CI ships everything or fails.
    [[ ${KESTRUM_REQUIRE_CHECKS:-} != 1 ]] || exit 1
fi
