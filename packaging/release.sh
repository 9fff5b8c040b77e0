#!/usr/bin/env bash
# release.sh: the release, every file a user downloads, into dist/ with
# SHA256SUMS over them. Each comes from its preset's tree (build-PRESET/),
# configured and built first where it is not, and is made by the cpack that
# its package check and reproducibility check run there; SOURCE_DATE_EPOCH
# is the last commit's time unless set. `bash .ci/run release` runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# Each preset that ships, as its family's file says, and what of it, as
# its tree says (kestrum-packages.txt: the .deb, zip or tarball, and an
# .rpm where RPM distributions mostly run).
mapfile -t presets < <(cmake -P .ci/presets.cmake releases)
rm -rf dist
mkdir -p dist
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
left_out=()
for preset in "${presets[@]}"; do
    tree=build-$preset
    # A family whose toolchain is not here (zig, a cross g++) is left out,
    # and said so, rather than stopping the rest.
    if ! { [[ -f $tree/CMakeCache.txt ]] || cmake --preset "$preset" >"$staging/log" 2>&1; } ||
        ! cmake --build --preset "$preset" >"$staging/log" 2>&1; then
        tail -n 5 "$staging/log"
        left_out+=("$preset")
        continue
    fi
    IFS=';' read -r -a generators <"$tree/kestrum-packages.txt"
    for generator in "${generators[@]}"; do
        (cd "$tree" && cpack -G "$generator" -B "$staging/$preset" >/dev/null)
    done
    find "$staging/$preset" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.rpm' -o -name '*.zip' \
        -o -name '*.tar.gz' \) -exec cp {} dist/ \;
done

# One macOS download for either processor, where llvm-lipo joins the two
# macOS tarballs: the arm64 one with a universal kestrum, and a README
# that says so. Each slice keeps its bytes, so the arm64 one's signature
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
    "$lipo" -create "$dir/kestrum" "$staging/thin/$(basename "$intel" .tar.gz)/kestrum" \
        -output "$staging/kestrum"
    mv "$staging/kestrum" "$dir/kestrum"
    "$lipo" -thin arm64 "$dir/kestrum" -output "$staging/kestrum-arm64"
    bash tests/codesign.sh "$staging/kestrum-arm64" >/dev/null
    version=${top#kestrum-}
    cmake -DIN=README.md -DTEMPLATE=packaging/README.archive.in -DVERSION="${version%-macOS-arm64}" \
        "-DPLATFORM=macOS on arm64 and x86_64 (universal)" -DMARKS=all -DOUT="$dir/README" \
        -P packaging/readme-text.cmake
    # As CPack makes the others: sorted, owned by root, at SOURCE_DATE_EPOCH.
    tar -C "$staging/universal" --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime="@$SOURCE_DATE_EPOCH" -cf - "$universal" | gzip -9n >"dist/$universal.tar.gz"
fi

(cd dist && sha256sum -- * >SHA256SUMS)
cat dist/SHA256SUMS
echo "release: $(($(wc -l <dist/SHA256SUMS))) files in dist/, with SHA256SUMS"
if ((${#left_out[@]})); then
    echo "release: left out, since they did not configure or build here: ${left_out[*]}"
    # CI ships everything or fails.
    [[ ${KESTRUM_REQUIRE_CHECKS:-} != 1 ]] || exit 1
fi
