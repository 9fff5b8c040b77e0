#!/usr/bin/env bash
# oldest.sh BUILD_DIR VERSION: the amd64 .deb installed as a user installs
# it, with dpkg -i, on the oldest system this release claims, Debian 11
# (glibc 2.31), in a chroot that debootstrap makes from Debian's archive;
# then one probe of each outcome by the installed /usr/bin/kestrum, with
# chroot as the runner (the test programs need Debian 12's libraries), and
# its manual page through man. The .rpm asks for no GLIBC_ version
# either. The chroot is kept in the build tree, debian-11/, for every run
# after; the package is purged from it again. Without root, or where
# Debian's archive cannot be reached, the check skips, saying why.
set -euo pipefail
source "$(dirname "$0")/need.sh"
build=$(realpath "$1")
version=$2
src=$(realpath "$(dirname "$0")/..")
root=$build/debian-11
failed=0
fail() { echo "oldest: FAIL: $*"; failed=1; }
skip() {
    if [[ ${KESTRUM_REQUIRE_CHECKS:-} == 1 ]]; then
        echo "oldest: FAIL: $*, and KESTRUM_REQUIRE_CHECKS=1"
        exit 1
    fi
    echo "oldest: skipped: $*"
    exit 77
}
[[ $(id -u) -eq 0 ]] || skip "making and entering a chroot needs root"

if [[ ! -e $root/.made ]]; then
    rm -rf "$root" "$root.new"
    echo "oldest: making a Debian 11 chroot in $root (about 220 MB, once)"
    if ! debootstrap --variant=minbase --include=man-db bullseye "$root.new" >"$build/debian-11.log" 2>&1; then
        tail -n 5 "$build/debian-11.log"
        rm -rf "$root.new"
        skip "debootstrap could not make a Debian 11 chroot from Debian's archive"
    fi
    mv "$root.new" "$root"
    touch "$root/.made"
fi

tmp=$(mktemp -d)
work=$root/tmp/kestrum-oldest
cleanup() {
    chroot "$root" dpkg --purge kestrum >/dev/null 2>&1 || true
    rm -rf "$tmp" "$work"
}
trap cleanup EXIT
# cpack's tools write to HOME and TMPDIR: this check's own folder.
export HOME=$tmp/home TMPDIR=$tmp/tmp
mkdir -p "$HOME" "$TMPDIR" "$work"
(cd "$build" && cpack -G DEB -B "$tmp/deb" >/dev/null && cpack -G RPM -B "$tmp/rpm" >/dev/null)
deb=$(ls "$tmp"/deb/kestrum_"$version"_amd64.deb)
rpm=$(ls "$tmp"/rpm/kestrum-"$version"-*.x86_64.rpm)

echo "oldest: $(chroot "$root" ldd --version | head -n 1)"
cp "$deb" "$work/kestrum.deb"
chroot "$root" dpkg -i /tmp/kestrum-oldest/kestrum.deb >"$tmp/dpkg.log" 2>&1 ||
    fail "dpkg -i failed there: $(cat "$tmp/dpkg.log")"

cp "$src/samples/small.tga" "$src/samples/large.tga" "$work"
cp "$src/fuzz/corpus/depth8_16" "$work/depth8.tga"
head -c 17 "$src/samples/small.tga" >"$work/short.tga"
probe() { # probe STATUS OUT ERR ARGS...: one run of the installed kestrum
    local status=0 out err
    out=$(chroot "$root" sh -c 'cd /tmp/kestrum-oldest && exec /usr/bin/kestrum "$@"' sh "${@:4}" \
        2>"$tmp/err") || status=$?
    err=$(cat "$tmp/err")
    [[ $status -eq $1 && $out == "$2" && $err == "$3" ]] ||
        fail "kestrum ${*:4} gave status $status, '$out', '$err'"
}
probe 1 "small.tga is small tgafile (16,16)" "" small.tga
probe 0 "large.tga is not small tgafile (64,48)" "" large.tga
probe 2 "" "Wrong bitdepth (    8) : depth8.tga" depth8.tga
probe 0 "" "KESTRUM: error reading from short.tga" short.tga
probe 0 "" "KESTRUM: Can't open gone.tga for reading" gone.tga
probe 2 "" $'KESTRUM: usage kestrum filename\nReturns 1 if small (32x32 or less), else returns 0'
page=$(chroot "$root" env MANPAGER=cat man kestrum 2>&1 || true)
[[ $page == *"tell from its header whether a TGA image is small"* ]] || fail "man kestrum finds no page there"

glibc=$(rpm -qpR "$rpm" | grep GLIBC || true)
[[ -z $glibc ]] || fail "the .rpm asks for $glibc"
[[ $failed -eq 0 ]] && echo "oldest: ok: $(basename "$deb") installs and answers on Debian 11; $(basename "$rpm") asks for no GLIBC version"
exit $failed
