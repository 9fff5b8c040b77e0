#!/usr/bin/env bash
# shown_table.sh [UNICODE_DIR [OUT_DIR]]: the escaper's tables, made from
# Unicode's data (Debian's unicode-data: /usr/share/unicode), into OUT_DIR
# (this folder):
#   shown_table.h    what a terminal is shown escaped: every code point
#                    that is Default_Ignorable_Code_Point, Cf, Zl or Zp
#   shown_context.h  where shown.cpp lets a joiner, selector, filler or
#                    tag of that table stand, doing its job: the bases of
#                    each variation selector, the ideographs, the
#                    Mongolian letters, the conjoining jamo and the emoji
#                    tag sequences
# The unicode check makes both again and fails where they differ.
set -euo pipefail
dir=${1:-/usr/share/unicode}
out=${2:-$(dirname "$0")}
version=$(sed -n '1s/^# DerivedCoreProperties-\(.*\)\.txt.*$/\1/p' "$dir/DerivedCoreProperties.txt")

# Hex to decimal, in any awk.
hex='function hex(s,    n, i) {
    n = 0
    for (i = 1; i <= length(s); i++)
        n = n * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1
    return n
}'

# "FIRST[..LAST] ; VALUE" lines of a property file, for the VALUE given,
# as "FIRST LAST" in hex.
property() {
    awk -F';' -v value="$1" '/^[0-9A-F]/ {
        v = $2; sub(/#.*/, "", v); gsub(/ /, "", v)
        if (v != value) next
        gsub(/ /, "", $1); n = split($1, r, /\.\./); print r[1], (n == 2 ? r[2] : r[1]) }' "$2"
}

# "FIRST LAST [VALUE]" lines, in hex, as rows of one code point each, in
# decimal: sorted, the same code point once.
points() {
    awk "$hex"'{ for (c = hex($1); c <= hex($2); c++) print c, $3 }' | sort -n -u
}

# Rows of one code point, in decimal, as ranges of code points next to
# each other of one VALUE: "{0xFIRST, 0xLAST[, VALUE]},".
ranges() {
    awk 'function row() {
        printf "    {0x%04X, 0x%04X%s},\n", first, last, value == "" ? "" : ", " value }
    NR > 1 && ($1 != last + 1 || $2 != value) { row() }
    NR == 1 || $1 != last + 1 || $2 != value { first = $1; value = $2 }
    { last = $1 }
    END { if (NR > 0) row() }'
}

# The variation sequences Unicode lists, "BASE SELECTOR", in hex.
sequences() {
    awk -F';' '/^[0-9A-F]/ { split($1, s, " "); print s[1], s[2] }' \
        "$dir/StandardizedVariants.txt" "$dir/emoji/emoji-variation-sequences.txt"
}

{
    echo "// Made by text/shown_table.sh from the data of Unicode $version: do not edit."
    echo "// What a terminal is shown escaped in a name, as ranges: each"
    echo "// Default_Ignorable_Code_Point, Cf, Zl or Zp."
    echo "#ifndef KESTRUM_SHOWN_TABLE_H"
    echo "#define KESTRUM_SHOWN_TABLE_H"
    echo
    echo "struct CodePointRange {"
    echo "    unsigned first, last;"
    echo "};"
    echo
    echo "// One range a line, as generated."
    echo "// clang-format off"
    echo "inline constexpr CodePointRange ESCAPED_CODE_POINTS[] = {"
    {
        property Default_Ignorable_Code_Point "$dir/DerivedCoreProperties.txt"
        awk -F';' '$3 == "Cf" || $3 == "Zl" || $3 == "Zp" { print $1, $1 }' "$dir/UnicodeData.txt"
    } | points | ranges
    echo "};"
    echo "// clang-format on"
    echo
    echo "#endif"
} >"$out/shown_table.h"

{
    echo "// Made by text/shown_table.sh from the data of Unicode $version: do not edit."
    echo "// Where an invisible code point does its job, so that a name may hold it."
    echo "#ifndef KESTRUM_SHOWN_CONTEXT_H"
    echo "#define KESTRUM_SHOWN_CONTEXT_H"
    echo
    echo "#include \"text/shown_table.h\""
    echo
    echo "struct Jamo {"
    echo "    unsigned first, last;"
    echo "    char kind; // L leading, V vowel, T trailing"
    echo "};"
    echo
    echo "struct TagSequence {"
    echo "    unsigned base;"
    echo "    char tags[8]; // each tag character less U+E0000, before U+E007F"
    echo "};"
    echo
    echo "// A range of bases in one word: its first code point, then 11 bits of"
    echo "// its length less one."
    echo "constexpr unsigned bases(unsigned first, unsigned last)"
    echo "{"
    echo "    return first << 11 | (last - first);"
    echo "}"
    echo
    echo "// clang-format off"
    echo "// The bases of each variation selector U+FE00 + k, from StandardizedVariants.txt"
    echo "// and emoji-variation-sequences.txt: from VARIATION_BASES[VARIATION_SELECTOR_STARTS[k]]"
    echo "// up to VARIATION_BASES[VARIATION_SELECTOR_STARTS[k + 1]]."
    echo "inline constexpr unsigned VARIATION_BASES[] = {"
    sequences | awk "$hex"'$2 ~ /^FE0[0-9A-F]$/ { print hex($2) - hex("FE00"), hex($1) }' | sort -k1,1n -k2,2n -u |
        awk 'function row() { printf "    bases(0x%04X, 0x%04X),\n", first, last; rows++ }
        function starts_to(k) { for (; next_k <= k; next_k++) { starts = starts sep rows + 0; sep = ", " } }
        BEGIN { selector = -1 }
        $1 != selector || $2 != last + 1 || $2 - first > 2047 {
            if (NR > 1) row()
            if ($1 != selector) { starts_to($1); printf "    // U+FE%02X\n", $1; selector = $1 }
            first = $2 }
        { last = $2 }
        END { row(); starts_to(16); print "};"
            print "inline constexpr unsigned short VARIATION_SELECTOR_STARTS[] = {" starts "};" }'
    echo
    echo "// Unified_Ideograph: what U+E0100 to U+E01EF may follow."
    echo "inline constexpr CodePointRange IDEOGRAPHS[] = {"
    property Unified_Ideograph "$dir/PropList.txt" | points | ranges
    echo "};"
    echo
    echo "// Letters of the Mongolian script: what U+180B to U+180D and U+180F may follow."
    echo "inline constexpr CodePointRange MONGOLIAN_LETTERS[] = {"
    {
        property Mongolian "$dir/Scripts.txt" | points | sed 's/$/ script/'
        awk -F';' "$hex"'$3 ~ /^L/ { print hex($1), "letter" }' "$dir/UnicodeData.txt"
    } | sort -n | awk '$1 == last && $2 != kind { print $1 } { last = $1; kind = $2 }' | ranges
    echo "};"
    echo
    echo "// The conjoining jamo, by Hangul_Syllable_Type."
    echo "inline constexpr Jamo JAMO[] = {"
    for kind in L V T; do
        property "$kind" "$dir/HangulSyllableType.txt" | sed "s/\$/ '$kind'/"
    done | points | ranges
    echo "};"
    echo
    echo "// The emoji tag sequences of emoji-sequences.txt."
    echo "inline constexpr TagSequence TAG_SEQUENCES[] = {"
    awk -F';' "$hex"'$2 ~ /^ *RGI_Emoji_Tag_Sequence *$/ {
        n = split($1, s, " ")
        if (s[n] != "E007F") { print "not ended by U+E007F: " $1 > "/dev/stderr"; exit 1 }
        tags = ""
        if (n > 9) { print "more than 7 tags: " $1 > "/dev/stderr"; exit 1 }
        for (k = 2; k < n; k++) {
            c = hex(s[k]) - hex("E0000")
            if (c < 48 || (c > 57 && c < 97) || c > 122) { print "not a digit or letter: " s[k] > "/dev/stderr"; exit 1 }
            tags = tags sprintf("%c", c)
        }
        printf "    {0x%s, \"%s\"},\n", s[1], tags }' "$dir/emoji/emoji-sequences.txt"
    echo "};"
    echo "// clang-format on"
    echo
    echo "#endif"
} >"$out/shown_context.h"
