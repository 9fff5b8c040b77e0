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
for preset in "${presets[@]}"; do
    tree=build-$preset
    [[ -f $tree/CMakeCache.txt ]] || cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" >/dev/null
    IFS=';' read -r -a generators <"$tree/kestrum-packages.txt"
    for generator in "${generators[@]}"; do
        (cd "$tree" && cpack -G "$generator" -B "$staging/$preset" >/dev/null)
    done
    find "$staging/$preset" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.rpm' -o -name '*.zip' \
        -o -name '*.tar.gz' \) -exec cp {} dist/ \;
done

# One macOS download for either processor, where llvm-lipo joins them: the
# arm64 tarball with a universal bin/kestrum. Each slice keeps its bytes,
# so the arm64 one's signature still holds.
lipo=$(command -v llvm-lipo || command -v llvm-lipo-14 || true)
arm=$(ls dist/kestrum-*-macOS-arm64.tar.gz)
if [[ -n $lipo ]]; then
    top=$(basename "$arm" .tar.gz)
    universal=${top%-arm64}-universal
    mkdir -p "$staging/universal" "$staging/thin"
    tar -xzf "$arm" -C "$staging/universal"
    tar -xzf "${arm/arm64/x86_64}" -C "$staging/thin"
    mv "$staging/universal/$top" "$staging/universal/$universal"
    "$lipo" -create "$staging/universal/$universal/bin/kestrum" \
        "$staging/thin/${top%-arm64}-x86_64/bin/kestrum" -output "$staging/kestrum"
    mv "$staging/kestrum" "$staging/universal/$universal/bin/kestrum"
    "$lipo" -thin arm64 "$staging/universal/$universal/bin/kestrum" -output "$staging/kestrum-arm64"
    bash tests/codesign.sh "$staging/kestrum-arm64" >/dev/null
    # As CPack makes the others: sorted, owned by root, at SOURCE_DATE_EPOCH.
    tar -C "$staging/universal" --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime="@$SOURCE_DATE_EPOCH" -cf - "$universal" | gzip -9n >"dist/$universal.tar.gz"
else
    echo "release: no llvm-lipo here: no universal macOS tarball"
fi

(cd dist && sha256sum -- * >SHA256SUMS)
cat dist/SHA256SUMS
echo "release: $(($(wc -l <dist/SHA256SUMS))) files in dist/, with SHA256SUMS"
