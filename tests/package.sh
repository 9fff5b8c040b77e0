#!/usr/bin/env bash
# package.sh BUILD_DIR: what `cmake --install` and `cpack -G DEB` produce
# from a configured and built tree, and that dpkg installs the package.
set -euo pipefail
build=$(realpath "$1")
src=$(realpath "$(dirname "$0")/..")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "package: FAIL: $*"; failed=1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/kestrum share/man/man1/kestrum.1; do
    [[ -f $tmp/prefix/$f ]] || fail "cmake --install left no $f"
done

(cd "$build" && cpack -G DEB -B "$tmp/deb" >/dev/null)
deb=$(ls "$tmp"/deb/kestrum_*.deb)
echo "package: $(basename "$deb")"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort | tr '\n' ' ')
[[ $files == "./usr/bin/kestrum ./usr/share/man/man1/kestrum.1 " ]] || fail "file list: $files"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends =~ ^libc6( \(.*\))?$ ]] || fail "depends on more than libc: $depends"
[[ -n $(dpkg-deb -f "$deb" Maintainer) && -n $(dpkg-deb -f "$deb" Description) ]] ||
    fail "no maintainer or description"

if [[ $(id -u) -eq 0 ]] && command -v dpkg >/dev/null; then
    dpkg -i "$deb" >/dev/null
    set +e
    out=$(/usr/bin/kestrum "$src/samples/small.tga")
    status=$?
    set -e
    [[ $status -eq 1 && $out == "$src/samples/small.tga is small tgafile (16,16)" ]] ||
        fail "installed kestrum said '$out', status $status"
    [[ -f /usr/share/man/man1/kestrum.1 ]] || fail "no man page installed"
    dpkg -r kestrum >/dev/null
else
    echo "package: not root: dpkg -i skipped"
fi
[[ $failed -eq 0 ]] && echo "package: ok: $files; Depends: $depends"
exit $failed
