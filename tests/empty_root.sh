#!/usr/bin/env bash
# empty_root.sh BINARY: a static binary runs with nothing around it, no C
# library and no loader: in a root that holds only the binary and the
# sample, entered with chroot as root or through a user namespace
# (unshare) otherwise, it gives the sample's verdict and status 1. Where
# neither can be made here, the check skips, saying so.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
root=$tmp/root
mkdir "$root"
cp "$1" "$root/kestrum"
cp "$src/samples/small.tga" "$root/small.tga"
if [[ $(id -u) -eq 0 ]]; then
    enter=(chroot "$root")
else
    unshare --user --map-root-user true 2>/dev/null ||
        skip "no chroot without root, and no user namespace can be made here"
    enter=(unshare --user --map-root-user --root="$root" --wd=/)
fi
capture "${enter[@]}" /kestrum small.tga
[[ $out == "$(small_verdict small.tga)" && $status -eq 1 && -z $err ]] ||
    fail "alone in a root of its own, kestrum said '$out', '$err', status $status"
finish "alone in a root that holds only it and the sample ($(ls "$root" | tr '\n' ' '))"
