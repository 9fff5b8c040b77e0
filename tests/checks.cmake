# The checks by script, one a line: its name, which is also its label; the
# script and its arguments; WHEN, the facts of this build under which it
# runs (all of them; tests/CMakeLists.txt sets each, ON or OFF); NEEDS,
# every tool its script runs, each with its Debian package after an =
# where the names differ, and FACT:TOOL for one it needs only where the
# fact is on. Where a tool is missing, configure says so and the check
# skips, naming it; CI installs the package (kestrum_missing). The comment
# above a line says what the check proves.
#
# kestrum_check(NAME SCRIPT ARG... [WHEN FACT...] [NEEDS TOOL...]
#     [ENV NAME=VALUE...] [LABEL LABEL] [TIMEOUT SECONDS] [SETS FIXTURE]
#     [USES FIXTURE...])

# Every C++ source as .clang-format lays it out.
kestrum_check(format format.sh WHEN sources NEEDS clang-format)
# The manual formats without a groff warning, and no line breaks a literal.
kestrum_check(man man.sh WHEN sources NEEDS groff=groff-base)
# The escaper's tables in text/ are what Unicode's data makes.
kestrum_check(unicode unicode.sh WHEN sources NEEDS awk sort diff sed /usr/share/unicode/DerivedCoreProperties.txt=unicode-data /usr/share/unicode/UnicodeData.txt=unicode-data /usr/share/unicode/PropList.txt=unicode-data /usr/share/unicode/Scripts.txt=unicode-data /usr/share/unicode/HangulSyllableType.txt=unicode-data /usr/share/unicode/StandardizedVariants.txt=unicode-data /usr/share/unicode/emoji/emoji-variation-sequences.txt=unicode-data /usr/share/unicode/emoji/emoji-sequences.txt=unicode-data)
# The hosted workflow lints clean and runs the README's own lines.
kestrum_check(workflow workflow.sh WHEN sources NEEDS node=npm npm tar)
# The README's set-up on a bare Debian 11, 12 and 13, as root and as a user.
kestrum_check(bare.11 bare.sh bullseye ${debian} WHEN bare NEEDS debootstrap unshare chroot flock git LABEL bare TIMEOUT 2400)
kestrum_check(bare.12 bare.sh bookworm ${debian} WHEN bare NEEDS debootstrap unshare chroot flock git LABEL bare TIMEOUT 2400)
kestrum_check(bare.13 bare.sh trixie ${debian} WHEN bare NEEDS debootstrap unshare chroot flock git LABEL bare TIMEOUT 2400)
# The README quotes each file of examples/ whole, byte for byte.
kestrum_check(examples examples.sh WHEN sources NEEDS awk cmp diff)
# The README's shell examples, as examples/ holds them, through a pipe and
# on a terminal.
kestrum_check(readme readme.sh ${kestrum} WHEN posix_here NEEDS script=bsdutils)
# No memory error, leak or open file in any outcome.
kestrum_check(valgrind valgrind.sh ${kestrum} WHEN shipped_here valgrind_reads NEEDS valgrind)
# A probe's instructions within its bars, beside /bin/true and the floor;
# no system call the floor does not make but the two that ignore SIGPIPE
# and SIGXFSZ; the same cost for a 64 GiB file as for 18 bytes. A static
# binary, as every released Linux one is, has no loader to run, so half of
# /bin/true at most, where a dynamic one may take a tenth more than it;
# either, a quarter more than the floor (bench/floor.cpp). A static glibc
# relocates itself and resolves its IFUNCs at start-up, which costs half
# of /bin/true already: it takes a dynamic one's bar.
set(cost_bar 1.10)
if(KESTRUM_STATIC AND NOT KESTRUM_GLIBC)
    set(cost_bar 0.5)
endif()
kestrum_check(cost cost.sh ${kestrum} ${floor} ${cost_bar} 1.25 WHEN shipped_here NEEDS valgrind readelf)
# A static binary alone in a root of its own, entered with chroot or unshare.
kestrum_check(empty_root empty_root.sh ${kestrum} WHEN shipped_here static NEEDS chroot unshare)
# The binary's hardening, as it ships: a dynamic one's as hardening-check
# reads it, a static one's off its headers and code, with the build's own
# objdump.
kestrum_check(hardening hardening.sh ${kestrum} ${linking} ${objdump} WHEN hardened
    NEEDS dynamic:hardening-check=devscripts static:readelf=binutils static:${objdump}=binutils awk grep sed)
# A 32-bit glibc build imports the large-file calls.
kestrum_check(largefile largefile.sh ${kestrum} WHEN linux_32_dynamic NEEDS readelf)
# What the README says of the processors, the kernels and the files of
# this tree with this version, and the manual as the zip carries it.
kestrum_check(docs docs.sh WHEN documented NEEDS awk sort diff grep sed cmp readelf ENV ${docs_env})
# The tree's packages, made once by one cpack run, which every check of
# them and the release read: the .rpm by rpmbuild, and a native dynamic
# .deb's Depends read off the binary by dpkg-shlibdeps.
kestrum_check(packages ${pkg}/packages.sh WHEN packaged
    NEEDS rpm:rpmbuild=rpm shlibdeps:file shlibdeps:dpkg-shlibdeps=dpkg-dev
    ENV ${package_env} LABEL package SETS packages)
# Each package's files, fields, lint and binary, and the hashes it passed,
# each kind read with its own tools (gzip: the install tree's README.md.gz).
kestrum_check(package ${pkg}/check.sh ${package_runner} WHEN packaged
    NEEDS sha256sum cmp sed sort linux:gzip tarball:tar zip:unzip macos:file macos:od macos:dd
    deb:dpkg-deb deb:lintian rpm:rpm rpm:rpmlint rpm:rpm2cpio rpm:cpio
    ENV ${package_env} USES packages)
# The same packages, byte for byte, from a second build in another folder.
kestrum_check(reproducible ${pkg}/reproducible.sh ${configure} WHEN packaged
    NEEDS git sha256sum rpm:rpmbuild=rpm shlibdeps:file shlibdeps:dpkg-shlibdeps=dpkg-dev
    ENV ${package_env} USES packages)
# The released amd64 .deb installed and run on Debian 11.
kestrum_check(oldest oldest.sh ${PROJECT_BINARY_DIR} WHEN packaged released_amd64 NEEDS debootstrap unshare chroot flock rpm ENV ${package_env} TIMEOUT 900 USES packages)
# The zip's atlas.cmd under wine's cmd, as the README shows it, and
# examples/atlas.sh beside it.
kestrum_check(cmd cmd.sh ${KESTRUM_WINE_COMMAND} WHEN packaged wine NEEDS unzip ENV ${package_env} ${KESTRUM_WINE_ENV} USES wine packages)
# kestrum.exe imports no DLL but the system's.
kestrum_check(dlls dlls.sh ${objdump} ${kestrum} WHEN windows NEEDS ${objdump}=binutils-mingw-w64)
# Each macOS program is a Mach-O executable of its processor.
kestrum_check(macho macho.sh ${CMAKE_SYSTEM_PROCESSOR} ${macho_programs} WHEN macos_cross NEEDS file)
