#!/usr/bin/env bash
# check.sh [RUNNER...]: the packages of a build tree, as the package fixture made them
# (packages.sh) and the release ships them, and what `cmake --install`
# makes of the tree, installing nothing on this machine. CMake names
# everything in the environment (tests/CMakeLists.txt):
#   KESTRUM_BUILD      the build tree
#   KESTRUM_PACKAGES   the folder the fixture made the packages in
#   KESTRUM_DEB, KESTRUM_RPM, KESTRUM_ARCHIVE   each package's file name,
#                      empty where the tree makes none of that kind
#   KESTRUM_SYSTEM     Linux, Darwin or Windows
#   KESTRUM_PROCESSOR  the processor, as CMake names it
#   KESTRUM_LINKING    dynamic, static or static-pie
#   KESTRUM_CMAKE      the cmake that configured it
# Linux: the install tree, the .deb (lintian-clean) and the .rpm
# (rpmlint-clean), each with its file list and what it depends on, and a
# static build's tarball, every one with the same binary, run as packaged.
# macOS: the tarball, and the signature of its arm64 program. Windows: the
# zip. Each holds the tree's README.md byte for byte as it keeps it: as is
# in a tarball, with each LF made CR LF in the zip, gzipped in the doc
# folder of the install tree, the .deb and the .rpm. Each holds every file
# of examples/ byte for byte: in the doc folder's examples/, or beside the
# program in a tarball and the zip, where a Windows script (.cmd, .bat,
# .ps1) has each LF made CR LF, as cmd needs. Once all passed, the
# check keeps the packages' SHA-256 beside them (checked.sha256), which the
# release takes them by.
set -euo pipefail
# rpmbuild keeps a database in HOME, lintian a dictionary there and caches
# in TMPDIR: both are this check's own (lib.sh).
source "$(dirname "$0")/../tests/lib.sh"
packages_made
build=$KESTRUM_BUILD
runner=("$@") # what runs the tree's programs, if anything does
deb=${KESTRUM_DEB:+$packages/$KESTRUM_DEB}
rpm=${KESTRUM_RPM:+$packages/$KESTRUM_RPM}
archive=${KESTRUM_ARCHIVE:+$packages/$KESTRUM_ARCHIVE}
said=()

# The files a package holds, one line, sorted.
listed() { sort | tr '\n' ' '; }

# The examples, by name, and as a package must hold them: in the folder
# DIR of the unpacked package, each byte for byte, but for the zip (crlf),
# where a Windows script has each LF made CR LF.
examples=()
for example in "$src"/examples/*; do examples+=("${example##*/}"); done
examples_in() { # examples_in DIR WHERE [crlf]
    local name
    for name in "${examples[@]}"; do
        if [[ ${3:-} == crlf && $name =~ [.](cmd|bat|ps1)$ ]]; then
            sed -z 's/\n/\r\n/g' "$src/examples/$name" | cmp -s - "$1/$name" ||
                fail "$2's $name is not examples/$name with each LF made CR LF"
        else
            cmp -s "$src/examples/$name" "$1/$name" || fail "$2's $name is not examples/$name, byte for byte"
        fi
    done
}

# The tree's README.md, byte for byte, in a package's file as it keeps it.
readme_as_is() { # readme_as_is FILE WHERE
    cmp -s "$1" "$src/README.md" || fail "$2 is not the tree's README.md, byte for byte"
}
readme_crlf() { # readme_crlf FILE WHERE: each LF made CR LF, nothing else
    sed -z 's/\n/\r\n/g' "$src/README.md" | cmp -s - "$1" ||
        fail "$2 is not the tree's README.md with each LF made CR LF"
}
readme_gzip() { # readme_gzip FILE WHERE
    if ! gzip -t "$1"; then
        fail "$2 is no gzip file"
    else
        gzip -dc "$1" | cmp -s - "$src/README.md" || fail "$2 does not unpack to the tree's README.md"
    fi
}

# Once every package passed: their hashes, for the release.
passed() { # passed SUMMARY
    if [[ $failed -eq 0 ]]; then
        (cd "$packages" && sha256sum -- $KESTRUM_PACKAGE_FILES) >"$packages/checked.sha256"
        cat "$packages/checked.sha256"
    fi
    finish "$*"
}

if [[ $KESTRUM_SYSTEM == Windows ]]; then
    top=$(basename "$archive" .zip)
    files=$(unzip -Z1 "$archive" | listed)
    want=(LICENSE.txt README.md kestrum.exe kestrum.txt "${examples[@]}")
    want=$(printf '%s\n' "${want[@]/#/$top/}" | listed)
    [[ $files == "$want" ]] || fail "the zip holds: $files"
    unzip -q "$archive" -d "$tmp"
    readme_crlf "$tmp/$top/README.md" "the zip's README.md"
    examples_in "$tmp/$top" "the zip" crlf
    # Its manifest lets a machine with LongPathsEnabled open long paths too.
    grep -a -q '<longPathAware [^>]*>true<' "$tmp/$top/kestrum.exe" ||
        fail "kestrum.exe declares no longPathAware"
    passed "$(basename "$archive"): $files"
fi

# The sample's verdict from a binary as it was packaged.
runs() { # runs BINARY
    local status out err
    capture "${runner[@]}" "$1" "$src/samples/small.tga"
    [[ $status -eq 1 && $out == "$(small_verdict "$src/samples/small.tga")" ]] ||
        fail "the packaged kestrum said '$out', '$err', status $status"
}
# One binary in every package of the processor: the first one read, and
# each after it the same.
first_bin=
same_binary() { # same_binary BINARY PACKAGE
    if [[ -z $first_bin ]]; then
        first_bin=$1
        first_package=$2
    else
        cmp -s "$1" "$first_bin" || fail "the $2 and the $first_package hold different binaries"
    fi
}

# A tarball to unpack anywhere, its program at the top beside README.md,
# manual and licence: static Linux, or macOS.
if [[ -n $archive ]]; then
    top=$(basename "$archive" .tar.gz)
    files=$(tar -tzf "$archive" | grep -v '/$' | listed)
    want=(LICENSE README.md kestrum kestrum.1 "${examples[@]}")
    want=$(printf '%s\n' "${want[@]/#/$top/}" | listed)
    [[ $files == "$want" ]] || fail "the tarball holds: $files"
    tar -xzf "$archive" -C "$tmp"
    readme_as_is "$tmp/$top/README.md" "the tarball's README.md"
    examples_in "$tmp/$top" "the tarball"
    tar_bin=$tmp/$top/kestrum
    said+=("$(basename "$archive"): $files")
    if [[ $KESTRUM_SYSTEM == Darwin ]]; then
        # Nothing here runs it: its kind, and on arm64 its signature, which
        # must hold for the bytes as packaged.
        what=$(file -b "$tar_bin")
        [[ $what == "Mach-O 64-bit $KESTRUM_PROCESSOR executable"* ]] || fail "kestrum is $what"
        [[ $KESTRUM_PROCESSOR != arm64 ]] || bash "$src/tests/codesign.sh" "$tar_bin" || failed=1
        passed "${said[*]}; $what"
    fi
    runs "$tar_bin"
    same_binary "$tar_bin" tarball
fi

# What the install tree, the .deb and the .rpm hold, under /usr.
doc=share/doc/kestrum
system_files=(bin/kestrum $doc/README.md.gz $doc/changelog.gz $doc/copyright "${examples[@]/#/$doc/examples/}"
    share/man/man1/kestrum.1.gz)
deb_files=("${system_files[@]}")
[[ $KESTRUM_LINKING == dynamic ]] || deb_files+=(share/lintian/overrides/kestrum)

logged "$KESTRUM_CMAKE" --install "$build" --prefix "$tmp/prefix"
installed=$(cd "$tmp/prefix" && find . -type f | listed)
[[ $installed == "$(printf './%s\n' "${system_files[@]}" | listed)" ]] || fail "cmake --install made: $installed"
readme_gzip "$tmp/prefix/share/doc/kestrum/README.md.gz" "cmake --install's README.md.gz"
examples_in "$tmp/prefix/$doc/examples" "cmake --install's $doc/examples"

# The .deb: its files, its fields, and the tool run from the unpacked tree.
if [[ -n $deb ]]; then
    files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | listed)
    [[ $files == "$(printf './usr/%s\n' "${deb_files[@]}" | listed)" ]] || fail "the .deb holds: $files"
    depends=$(dpkg-deb -f "$deb" Depends)
    if [[ $KESTRUM_LINKING == dynamic ]]; then
        [[ $depends =~ ^libc6( \(.*\))?$ ]] || fail "the .deb depends on more than libc: $depends"
    else
        [[ -z $depends ]] || fail "a static binary's .deb depends on $depends"
        [[ $(dpkg-deb -f "$deb" Description) == *"runs on any"* ]] || fail "the description does not say where it runs"
    fi
    [[ $(dpkg-deb -f "$deb" Maintainer) == *"<maintainers@kestrum.invalid>" ]] || fail "maintainer"
    [[ -n $(dpkg-deb -f "$deb" Description) ]] || fail "no description"
    dpkg-deb -x "$deb" "$tmp/root"
    grep -q '^License: Expat$' "$tmp/root/usr/share/doc/kestrum/copyright" || fail "copyright: no Expat licence"
    for gz in usr/share/man/man1/kestrum.1.gz usr/share/doc/kestrum/changelog.gz; do
        gzip -t "$tmp/root/$gz" || fail "$gz is no gzip file"
    done
    readme_gzip "$tmp/root/usr/share/doc/kestrum/README.md.gz" "the .deb's README.md.gz"
    examples_in "$tmp/root/usr/$doc/examples" "the .deb's /usr/$doc/examples"
    runs "$tmp/root/usr/bin/kestrum"
    same_binary "$tmp/root/usr/bin/kestrum" .deb
    # lintian: nothing at all but the notice about running as root; for a
    # static binary, the package's own override says why it is one.
    lint=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)
    [[ -z $lint ]] || fail "lintian: $lint"
    said+=("$(basename "$deb"): Depends: ${depends:-nothing}")
fi

# The .rpm: the same files but the lintian override, and no folder of the
# distribution's; the C library alone as requirement, or for a static
# binary nothing at all; rpmlint's only error the signature, and for a
# static binary the one its rpmlintrc says is meant.
if [[ -n $rpm ]]; then
    rpm_files=$(rpm -qpl "$rpm" | sed 's|^|.|' | listed)
    [[ $rpm_files == "$(printf './usr/%s\n' "${system_files[@]}" $doc $doc/examples | listed)" ]] ||
        fail "the .rpm owns: $rpm_files"
    if [[ $KESTRUM_LINKING == dynamic ]]; then
        requires=$(rpm -qpR "$rpm" | grep -v -E '^(libc\.so\.6\(|ld-linux[^(]*\(|rtld\(GNU_HASH\)|rpmlib\()' || true)
        [[ -z $requires ]] || fail "the .rpm requires more than the C library: $requires"
        lintrc=()
        requires="the C library alone"
    else
        requires=$(rpm -qpR "$rpm" | grep -v -E '^rpmlib\(' || true)
        [[ -z $requires ]] || fail "a static binary's .rpm requires $requires"
        lintrc=(-r "$src/packaging/kestrum.rpmlintrc")
        requires=nothing
    fi
    mkdir "$tmp/rpm"
    (cd "$tmp/rpm" && rpm2cpio "$rpm" | cpio -id --quiet)
    same_binary "$tmp/rpm/usr/bin/kestrum" .rpm
    readme_gzip "$tmp/rpm/usr/share/doc/kestrum/README.md.gz" "the .rpm's README.md.gz"
    examples_in "$tmp/rpm/usr/$doc/examples" "the .rpm's /usr/$doc/examples"
    [[ $(rpm -qp --qf '%{LICENSE}' "$rpm") == MIT ]] || fail "the .rpm's licence"
    rpmlint_errors=$(rpmlint "${lintrc[@]}" "$rpm" 2>&1 | grep ': E: ' | grep -v ': E: no-signature' || true)
    [[ -z $rpmlint_errors ]] || fail "rpmlint: $rpmlint_errors"
    said+=("$(basename "$rpm"): requires $requires")
fi

summary=$(printf '%s; ' "${said[@]}")
passed "${summary%; }"
