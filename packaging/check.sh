#!/usr/bin/env bash
# check.sh BUILD_DIR ARCHIVE ARCH SYSTEM dynamic|static|static-pie rpm|no-rpm [RUNNER...]:
# check what `cmake --install` and cpack make from a configured and built
# tree, without installing anything on this machine. CMake names the
# archive as CPack names it (the zip, or the tarball of a static or macOS
# build) and its processor as the archive's name gives it (- for none),
# the system it builds for, how the binary is linked,
# whether an .rpm is made for its processor, and the runner of a cross
# build, through which the packaged binary runs: Linux gives the install
# tree, the .deb (lintian-clean) and the .rpm, and a static build the
# tarball for any Linux too, all three with the same binary, which needs
# no C library and asks for none; macOS the tarball; Windows the zip.
set -euo pipefail
# rpmbuild keeps a database in HOME, lintian a dictionary there and caches
# in TMPDIR: both are this check's own (lib.sh).
source "$(dirname "$0")/../tests/lib.sh"
build=$(realpath "$1")
archive=$2
arch=$3
system=$4
linking=$5
make_rpm=$6
runner=("${@:7}")

if [[ $system == Windows ]]; then
    (cd "$build" && logged cpack -G ZIP -B "$tmp/zip")
    # win64 or win32, as CPack names the build's processor.
    zip=$tmp/zip/$archive.zip
    [[ -f $zip ]] || abort "cpack made no $archive.zip"
    top=$(basename "$zip" .zip)
    files=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
    [[ $files == "$top/LICENSE.txt $top/README.txt $top/atlas.cmd $top/kestrum.exe $top/kestrum.txt " ]] ||
        fail "zip holds: $files"
    for text in LICENSE.txt README.txt kestrum.txt atlas.cmd; do
        unzip -p "$zip" "$top/$text" >"$tmp/$text"
        # Every line ends in CR LF, and the manual is plain text.
        if grep -q $'[^\r]$\|^$' "$tmp/$text" || grep -q $'[\b\e]' "$tmp/$text"; then
            fail "$text is not plain CR LF text"
        fi
    done
    grep -q '^MIT License' "$tmp/LICENSE.txt" || fail "LICENSE.txt is not the licence"
    # The README is for whoever unpacked the zip: the Windows examples, no
    # Linux build steps, and no Markdown left to decode.
    for want in 'atlas.cmd small.tga prints:' '$LASTEXITCODE' 'OutputEncoding' 'extended-length form' \
        'LICENSE.txt' 'kestrum.txt'; do
        grep -q -F "$want" "$tmp/README.txt" || fail "README.txt does not hold '$want'"
    done
    if grep -n -E 'apt-get|cmake |Debian|CONTRIBUTING|`|\*\*|^ *\||<!--|\]\(' "$tmp/README.txt"; then
        fail "README.txt holds the lines above, which are not for Windows users or are Markdown"
    fi
    # Its manifest lets a machine with LongPathsEnabled open long paths too.
    unzip -p "$zip" "$top/kestrum.exe" >"$tmp/kestrum.exe"
    grep -a -q '<longPathAware [^>]*>true<' "$tmp/kestrum.exe" ||
        fail "kestrum.exe declares no longPathAware"
    grep -q '^EXIT STATUS' "$tmp/kestrum.txt" || fail "kestrum.txt is not the manual"
    # Its examples are for cmd and PowerShell, and nothing in it or the
    # README points to a Unix command.
    for want in '%ERRORLEVEL%' '$LASTEXITCODE' 'atlas.cmd'; do
        grep -q -F "$want" "$tmp/kestrum.txt" || fail "kestrum.txt does not hold '$want'"
    done
    if grep -n -E '/dev/null|xargs|nproc|\$\?|file\(1\)|case \$' "$tmp/kestrum.txt"; then
        fail "kestrum.txt holds the lines above, which are for sh"
    fi
    if grep -n -i -E 'file command|file\(1\)' "$tmp/README.txt"; then
        fail "README.txt refers to a Unix command"
    fi
    # The batch file is the README's, as the README shows it.
    readme_block bat 1 | sed 's/$/\r/' | cmp -s - "$tmp/atlas.cmd" ||
        fail "atlas.cmd is not the README's batch file"
    finish "$(basename "$zip"): $files"
fi

# The sample's verdict from a binary as it was packaged.
runs() { # runs BINARY
    local out status
    set +e
    out=$("${runner[@]}" "$1" "$src/samples/small.tga")
    status=$?
    set -e
    [[ $status -eq 1 && $out == "$(small_verdict "$src/samples/small.tga")" ]] ||
        fail "the packaged kestrum said '$out', status $status"
}

# A static binary as it ships, read off its ELF headers, which stripping
# keeps: no loader, no library, and as hardened as its linking allows.
# What the code holds (stack protector, fortified calls) is read off the
# build's own, unstripped binary.
# Each listing is read whole before grep looks at it: under pipefail, a
# grep -q that stops at its match can fail the pipe of a writer not done.
static_elf() { # static_elf BINARY
    local segments dynamic
    segments=$(readelf -l "$1")
    dynamic=$(readelf -d "$1")
    ! grep -q INTERP <<<"$segments" || fail "$1 asks for a loader"
    ! grep -q NEEDED <<<"$dynamic" || fail "$1 needs libraries"
    grep -q GNU_RELRO <<<"$segments" || fail "$1 has no read-only relocations"
    if [[ $linking == static-pie ]]; then
        [[ $(readelf -h "$1") =~ Type:\ *DYN ]] || fail "$1 is no static PIE"
        grep -q -E 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "$1 binds lazily"
    fi
}

# A tarball to unpack anywhere, its program at the top beside its README,
# manual and licence: static Linux, or macOS.
if [[ $linking != dynamic || $system == Darwin ]]; then
    (cd "$build" && logged cpack -G TGZ -B "$tmp/tgz")
    top=$archive
    [[ -f $tmp/tgz/$top.tar.gz ]] || abort "cpack made no $top.tar.gz"
    echo "package: $top.tar.gz"
    files=$(tar -tzf "$tmp/tgz/$top.tar.gz" | grep -v '/$' | sort | tr '\n' ' ')
    want="$top/LICENSE $top/README $top/kestrum $top/kestrum.1 "
    [[ $files == "$want" ]] || fail "tarball holds: $files"
    tar -xzf "$tmp/tgz/$top.tar.gz" -C "$tmp"
    tar_bin=$tmp/$top/kestrum
    readme=$tmp/$top/README
    for want in 'Exit status' 'sha256sum --check' '/usr/local/bin'; do
        grep -q -F "$want" "$readme" || fail "README does not hold '$want'"
    done
    if grep -n -E 'apt-get|cmake |CONTRIBUTING|`|\*\*|<!--|\]\(|kestrum\.exe' "$readme"; then
        fail "README holds the lines above, which are not for this archive or are Markdown"
    fi
    if [[ $system == Darwin ]]; then
        # Nothing here runs it: its kind, and on arm64 its signature.
        what=$(file -b "$tar_bin")
        [[ $what == "Mach-O 64-bit "*" executable"* ]] || fail "kestrum is $what"
        [[ $arch == x86_64 ]] || bash "$src/tests/codesign.sh" "$tar_bin" || failed=1
        finish "$files; $what"
    fi
    [[ $(file -b "$tar_bin") == *"static"*" linked"* ]] || fail "not static: $(file -b "$tar_bin")"
    static_elf "$tar_bin"
    # The README's download table says the least kernel as the binary
    # records it: a glibc static binary in its ELF note (NT_GNU_ABI_TAG);
    # one that records none (musl's), with where the figure comes from.
    kernel=$(awk -F' *[|] *' -v a="$arch" '$4 == a { print $7; exit }' "$src/README.md")
    abi=$(readelf -n "$tar_bin" | sed -n 's/.*OS: Linux, ABI: \([0-9.]*\).*/\1/p')
    echo "package: $arch: the kernel at least: ${abi:-not recorded}; the README says: ${kernel:-nothing}"
    if [[ -n $abi ]]; then
        [[ $kernel == "Linux ${abi%.0} (read off its ELF note)" ]] ||
            fail "the README's table gives the kernel for $arch as '$kernel'; the binary's ELF note says $abi"
    else
        [[ $kernel == "Linux "*" ("*"musl"*")" ]] ||
            fail "the README's table gives the kernel for $arch as '$kernel', and $tar_bin records none: say where the figure comes from"
    fi
    bash "$src/tests/hardening.sh" "$build/kestrum" "$linking" >/dev/null ||
        fail "the build's kestrum is not hardened: $(bash "$src/tests/hardening.sh" "$build/kestrum" "$linking")"
    runs "$tar_bin"
fi

doc_files="./usr/share/doc/kestrum/changelog.gz ./usr/share/doc/kestrum/copyright"
want_files="./usr/bin/kestrum $doc_files"
[[ $linking == dynamic ]] || want_files+=" ./usr/share/lintian/overrides/kestrum"
want_files+=" ./usr/share/man/man1/kestrum.1.gz "

logged cmake --install "$build" --prefix "$tmp/prefix"
for f in bin/kestrum share/man/man1/kestrum.1.gz share/doc/kestrum/copyright share/doc/kestrum/changelog.gz; do
    [[ -f $tmp/prefix/$f ]] || fail "cmake --install left no $f"
done
installed=$(cd "$tmp/prefix" && find . -type f | sort | tr '\n' ' ')
[[ $installed == "./bin/kestrum ./share/doc/kestrum/changelog.gz ./share/doc/kestrum/copyright ./share/man/man1/kestrum.1.gz " ]] ||
    fail "cmake --install made: $installed"

# The .deb: its files, its fields, and the tool run from the unpacked tree.
(cd "$build" && logged cpack -G DEB -B "$tmp/deb")
deb=$(ls "$tmp"/deb/kestrum_*.deb)
echo "package: $(basename "$deb")"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort | tr '\n' ' ')
[[ $files == "$want_files" ]] || fail "deb file list: $files"
depends=$(dpkg-deb -f "$deb" Depends)
if [[ $linking == dynamic ]]; then
    [[ $depends =~ ^libc6( \(.*\))?$ ]] || fail "depends on more than libc: $depends"
else
    [[ -z $depends ]] || fail "a static binary's package depends on $depends"
    [[ $(dpkg-deb -f "$deb" Description) == *"runs on any"* ]] || fail "the description does not say where it runs"
fi
[[ $(dpkg-deb -f "$deb" Maintainer) == *"<maintainers@kestrum.invalid>" ]] || fail "maintainer"
[[ -n $(dpkg-deb -f "$deb" Description) ]] || fail "no description"
dpkg-deb -x "$deb" "$tmp/root"
grep -q '^License: Expat$' "$tmp/root/usr/share/doc/kestrum/copyright" || fail "copyright: no Expat licence"
for gz in usr/share/man/man1/kestrum.1.gz usr/share/doc/kestrum/changelog.gz; do
    gzip -t "$tmp/root/$gz" || fail "$gz is no gzip file"
done
runs "$tmp/root/usr/bin/kestrum"
if [[ $linking != dynamic ]]; then
    cmp -s "$tmp/root/usr/bin/kestrum" "$tar_bin" || fail "the .deb and the tarball hold different binaries"
fi
# lintian: nothing at all but the notice about running as root; for a
# static binary, the package's own override says why it is one.
lint=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[[ -z $lint ]] || fail "lintian: $lint"

[[ $make_rpm == rpm ]] || finish "$files; Depends: ${depends:-nothing}"

# The .rpm: the same files but the lintian override, and no folder of the
# distribution's; the C library alone as requirement, or for a static
# binary nothing at all; rpmlint's only error the signature, and for a
# static binary the one its rpmlintrc says is meant.
(cd "$build" && logged cpack -G RPM -B "$tmp/rpm")
rpm=$(ls "$tmp"/rpm/kestrum-*.rpm)
echo "package: $(basename "$rpm")"
rpm_files=$(rpm -qpl "$rpm" | sed 's|^|.|' | sort | tr '\n' ' ')
[[ $rpm_files == "./usr/bin/kestrum ./usr/share/doc/kestrum $doc_files ./usr/share/man/man1/kestrum.1.gz " ]] ||
    fail "rpm owns: $rpm_files"
if [[ $linking == dynamic ]]; then
    requires=$(rpm -qpR "$rpm" | grep -v -E '^(libc\.so\.6\(|ld-linux[^(]*\(|rtld\(GNU_HASH\)|rpmlib\()' || true)
    [[ -z $requires ]] || fail "rpm requires more than the C library: $requires"
    lintrc=()
    requires="the C library alone"
else
    requires=$(rpm -qpR "$rpm" | grep -v -E '^rpmlib\(' || true)
    [[ -z $requires ]] || fail "a static binary's rpm requires $requires"
    (cd "$tmp/rpm" && mkdir unpacked && cd unpacked && rpm2cpio "$rpm" | cpio -id --quiet)
    cmp -s "$tmp/rpm/unpacked/usr/bin/kestrum" "$tar_bin" || fail "the .rpm and the tarball hold different binaries"
    lintrc=(-r "$src/packaging/kestrum.rpmlintrc")
    requires=nothing
fi
[[ $(rpm -qp --qf '%{LICENSE}' "$rpm") == MIT ]] || fail "rpm licence"
rpmlint_errors=$(rpmlint "${lintrc[@]}" "$rpm" 2>&1 | grep ': E: ' | grep -v ': E: no-signature' || true)
[[ -z $rpmlint_errors ]] || fail "rpmlint: $rpmlint_errors"

finish "$files; Depends: ${depends:-nothing}; rpm requires $requires"
