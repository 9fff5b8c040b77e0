#!/usr/bin/env bash
# oldest.sh BUILD_DIR: the amd64 .deb installed as a user installs
# it, with dpkg -i, on the oldest system this release claims, Debian 11
# (glibc 2.31), in a base system of its own (debian.sh); then one probe of
# each outcome by the installed /usr/bin/kestrum there (the test programs
# need Debian 12's libraries), and its manual page through man. The .rpm
# asks for no GLIBC_ version either. Both are the package fixture's
# (packages_made: KESTRUM_DEB, KESTRUM_RPM). Without root, or where Debian's
# archive cannot be reached, the check skips, saying why.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
packages_made
build=$(realpath "$1")
debian_default=$build/debian
source "$src/tests/debian.sh"
debian_root bullseye man-db

deb=$packages/$KESTRUM_DEB
rpm=$packages/$KESTRUM_RPM

echo "$check: $(in_root "$root" "ldd --version" | head -n 1)"
work=$root/root/probes
mkdir -p "$work"
cp "$deb" "$root/root/kestrum.deb"
logged in_root "$root" "dpkg -i kestrum.deb" || abort "dpkg -i failed there"

fixtures "$work"
probe() { # probe STATUS OUT ERR ARGS...: one run of the installed kestrum
    local status out err
    capture in_root "$root" 'cd probes && exec /usr/bin/kestrum "$@"' "${@:4}"
    [[ $status -eq $1 && $out == "$2" && $err == "$3" ]] ||
        fail "kestrum ${*:4} gave status $status, '$out', '$err'"
}
for outcome in $(outcomes); do
    file=$(outcome_file "$outcome")
    if [[ $(outcome_stream "$outcome") == out ]]; then
        probe "$(outcome_status "$outcome")" "$(outcome_line "$outcome")" "" ${file:+"$file"}
    else
        probe "$(outcome_status "$outcome")" "" "$(outcome_line "$outcome")" ${file:+"$file"}
    fi
done
page=$(in_root "$root" "MANPAGER=cat man kestrum" 2>&1 || true)
[[ $page == *"tell from its header whether a TGA image is small"* ]] || fail "man kestrum finds no page there"

glibc=$(rpm -qpR "$rpm" | grep GLIBC || true)
[[ -z $glibc ]] || fail "the .rpm asks for $glibc"
finish "$(basename "$deb") installs and answers on Debian 11; $(basename "$rpm") asks for no GLIBC version"
