#!/usr/bin/env bash
# docs.sh: what the README and the manual say, where a build can check it.
# CMake names the parts that apply to its tree in the environment
# (its line in tests/checks.cmake):
#   KESTRUM_PROCESSORS  cmake/processors.txt: the README's processor table
#       (the one whose headings include processor, .deb, .rpm, tarball and
#       kernel at least, its columns found by those) has one row for each
#       Linux row there, with its Debian and RPM architecture and its
#       tarball's ARCH, each in backticks, or an en dash for no .rpm; and
#       each release file the README names outright (kestrum_V_amd64.deb,
#       kestrum-V-win64.zip), where it does not name it with ARCH, is one
#       the table gives a processor
#   KESTRUM_BINARY, KESTRUM_DEB_ARCH  a static Linux binary, and its row's
#       Debian architecture: the least kernel the README gives there is
#       the one its ELF note records (NT_GNU_ABI_TAG, glibc's), or says
#       where the figure comes from where it records none (musl's)
#   KESTRUM_MACOS_BINARY, KESTRUM_OBJDUMP  a released macOS binary, and
#       an objdump that reads Mach-O: the README names the least macOS it
#       asks for ("macOS 11.7 or later")
#   KESTRUM_DOWNLOADS  the files of a tree that makes an archive, as its
#       packages name them: the README names each with this version,
#       outright or with ARCH for its processor (a macOS tarball by the
#       universal one the release makes of it), so that a new version or
#       a renamed file shows where the README still names the old one
#   KESTRUM_TEXTS  the build's folder of the texts the Windows zip
#       carries beside README.md (which the package check reads, with the
#       examples): the licence, the manual as text and the batch file,
#       each plain CR LF text; the manual as text is the whole page, every
#       section and example line of it
set -euo pipefail
source "$(dirname "$0")/lib.sh"
said=()
named=0

# The README's processor table, a line for each row: the .deb, .rpm,
# tarball and kernel cells, tab-separated, as written.
readme_processors() {
    awk -F'|' '
        function trim(s) { gsub(/^ +| +$/, "", s); return s }
        function cell(h) { return trim(row[col[h]]) }
        !/^\|/ { if (inside) exit; next }
        !inside {
            split("", col)
            for (i = 2; i < NF; i++) col[trim($i)] = i
            if ("processor" in col && ".deb" in col && ".rpm" in col && "tarball" in col &&
                "kernel at least" in col) { inside = 1; rule = 1 }
            next
        }
        rule { rule = 0; next }
        { split($0, row, "|"); print cell(".deb") "\t" cell(".rpm") "\t" cell("tarball") "\t" cell("kernel at least") }
    ' "$src/README.md"
}

if [[ -n ${KESTRUM_PROCESSORS:-} ]]; then
    # The Linux rows of the table, as the README must name them.
    want=$(awk '
        /^#/ { next }
        !n { for (i = 1; i <= NF; i++) col[$i] = i; n = 1; next }
        $col["system"] == "Linux" {
            rpm = $col["rpm"] == "-" ? "–" : "`" $col["rpm"] "`"
            print "`" $col["deb"] "`\t" rpm "\t`" $col["archive"] "`"
        }' "$KESTRUM_PROCESSORS" | sort)
    got=$(readme_processors | cut -f1-3 | sort)
    [[ -n $got ]] || fail "the README has no processor table (headings processor, .deb, .rpm, tarball, kernel at least)"
    [[ $got == "$want" ]] ||
        fail "the README's processor table is not cmake/processors.txt's (< the table, > the README):"$'\n'"$(diff <(echo "$want") <(echo "$got") || true)"
    said+=("the README's processor table names each of the $(wc -l <<<"$want") Linux processors as cmake/processors.txt does")

    # processors COLUMN [SYSTEM]: that column of processors.txt's rows of
    # the system (Linux unless named), one a line, sorted.
    processors() {
        awk -v c="$1" -v sys="${2:-Linux}" '/^#/ { next }
            !n { for (i = 1; i <= NF; i++) col[$i] = i; n = 1; next }
            $col["system"] == sys && $col[c] != "-" { print $col[c] }' "$KESTRUM_PROCESSORS" | sort -u
    }
    # The release files as the README names them: the column of
    # processors.txt that ARCH is, the system, and the file, a regular
    # expression in which ARCH stands for the processor's name. Each file
    # named outright names a processor of its column.
    kinds=('deb Linux kestrum_[0-9.]+_ARCH\.deb' 'rpm Linux kestrum-[0-9.]+-1\.ARCH\.rpm'
        'archive Linux kestrum-[0-9.]+-Linux-ARCH-static\.tar\.gz' 'archive Windows kestrum-[0-9.]+-ARCH\.zip')
    for kind in "${kinds[@]}"; do
        read -r column system file <<<"$kind"
        while IFS= read -r arch; do
            grep -q -x -F "$arch" <(processors "$column" "$system") ||
                fail "the README names a $system $column file for $arch, a processor that cmake/processors.txt does not have"
            named=$((named + 1))
        done < <(grep -o -E "${file/ARCH/[a-z0-9_]+}" "$src/README.md" | sed -E "s/^${file/ARCH/([a-z0-9_]+)}\$/\\1/" | sort -u)
    done
    said+=("the $named release files the README names, as cmake/processors.txt has them")
fi

if [[ -n ${KESTRUM_BINARY:-} ]]; then
    kernel=$(readme_processors | awk -F'\t' -v deb="\`$KESTRUM_DEB_ARCH\`" '$1 == deb { print $4; exit }')
    abi=$(readelf -n "$KESTRUM_BINARY" | sed -n 's/.*OS: Linux, ABI: \([0-9.]*\).*/\1/p')
    if [[ -n $abi ]]; then
        [[ $kernel == "Linux ${abi%.0} (read off its ELF note)" ]] ||
            fail "the README gives the kernel for $KESTRUM_DEB_ARCH as '$kernel'; the binary's ELF note says $abi"
    else
        [[ $kernel == "Linux "*" ("*"musl"*")" ]] ||
            fail "the README gives the kernel for $KESTRUM_DEB_ARCH as '$kernel', and the binary records none: say where the figure comes from"
    fi
    said+=("$KESTRUM_DEB_ARCH: the kernel at least ${abi:-not recorded}, and the README says '$kernel'")
fi

# The texts the zip carries: plain text for Windows.
if [[ -n ${KESTRUM_MACOS_BINARY:-} ]]; then
    minos=$("$KESTRUM_OBJDUMP" --macho --private-headers "$KESTRUM_MACOS_BINARY" | awk '$1 == "minos" { print $2; exit }')
    [[ -n $minos ]] || fail "$KESTRUM_MACOS_BINARY names no least macOS (LC_BUILD_VERSION)"
    grep -q -F "macOS $minos or later" "$src/README.md" ||
        fail "the README does not say macOS $minos or later, the least the binary asks for"
    said+=("the README names macOS $minos, the least the binary asks for")
fi

if [[ -n ${KESTRUM_DOWNLOADS:-} ]]; then
    for file in $KESTRUM_DOWNLOADS; do
        outright=$(sed -E 's/-macOS-[a-z0-9_]+[.]tar[.]gz$/-macOS-universal.tar.gz/' <<<"$file")
        by_arch=$(sed -E 's/_[a-z0-9]+[.]deb$/_ARCH.deb/; s/-1[.][a-z0-9_]+[.]rpm$/-1.ARCH.rpm/;
            s/-Linux-[a-z0-9_]+-static[.]tar[.]gz$/-Linux-ARCH-static.tar.gz/' <<<"$file")
        grep -q -F -e "\`$outright\`" -e "\`$by_arch\`" "$src/README.md" ||
            fail "the README names no \`$outright\`, nor \`$by_arch\`, for $file that this tree makes"
    done
    said+=("the README names this tree's $KESTRUM_DOWNLOADS")
fi

if [[ -f ${KESTRUM_TEXTS:-}/kestrum.txt ]]; then
    cd "$KESTRUM_TEXTS"
    for text in LICENSE.txt kestrum.txt zip/atlas.cmd; do
        # Every line ends in CR LF, and the manual is plain text.
        if grep -q $'[^\r]$\|^$' "$text" || grep -q $'[\b\e]' "$text"; then
            fail "$text is not plain CR LF text"
        fi
    done
    grep -q '^MIT License' LICENSE.txt || fail "LICENSE.txt is not the licence"
    # The manual is the one page of every build: each of its sections, and
    # each line of its examples, sh's and cmd's and PowerShell's alike.
    manual=$(tr -d '\r' <kestrum.txt | sed 's/^ *//')
    while IFS= read -r want; do
        grep -q -x -F "$want" <<<"$manual" || fail "kestrum.txt does not hold the manual's heading '$want'"
    done < <(sed -n -E 's/^\.S[HS] +"?([^"]*)"?$/\1/p' "$src/man/kestrum.1")
    while IFS= read -r want; do
        grep -q -x -F "$want" <<<"$manual" || fail "kestrum.txt does not hold the manual's example line '$want'"
    done < <(sed -n '/^\.EX$/,/^\.EE$/{/^\.E[XE]$/d;p}' "$src/man/kestrum.1" |
        sed 's/\\-/-/g; s/\\(aq/'"'"'/g; s/\\e/\\/g; s/^ *//')
    for want in '%ERRORLEVEL%' '$LASTEXITCODE' 'status=$?' 'extended-length' '<U+202E>' 'render\0001.tga'; do
        grep -q -F "$want" <<<"$manual" || fail "kestrum.txt does not hold '$want'"
    done
    said+=("the zip's LICENSE.txt, kestrum.txt and atlas.cmd")
fi
((${#said[@]})) || abort "nothing to check: CMake named no part"
summary=$(printf '%s; ' "${said[@]}")
finish "${summary%; }"
