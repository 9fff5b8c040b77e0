#!/usr/bin/env bash
# shown_table.sh [UNICODE_DIR] > text/shown_table.h: the code points
# that a terminal is shown escaped in a name, made from Unicode's own data
# (Debian's unicode-data package: /usr/share/unicode): every code point
# that is Default_Ignorable_Code_Point, or of General_Category Cf (format),
# Zl or Zp (the line and paragraph separators), but those that names in
# some script or emoji need, which show as they are:
#   U+00AD          soft hyphen
#   U+034F          combining grapheme joiner
#   U+115F, U+1160  Hangul choseong and jungseong fillers, which old
#                   Korean text spells syllables with
#   U+180B-U+180D, U+180F  Mongolian free variation selectors
#   U+200C, U+200D  ZWNJ and ZWJ (Persian, the Indic scripts, emoji)
#   U+FE00-U+FE0F, U+E0100-U+E01EF  variation selectors (emoji
#                   presentation, ideograph variants)
# The tag characters U+E0020-U+E007F stay in the table: shown.cpp lets
# them through only inside an emoji tag sequence (the flag of Scotland).
# The shown_table check makes the table again from the data installed and
# fails where it differs from this one.
set -euo pipefail
dir=${1:-/usr/share/unicode}
version=$(sed -n '1s/^# DerivedCoreProperties-\(.*\)\.txt.*$/\1/p' "$dir/DerivedCoreProperties.txt")
{
    awk -F';' '/^[0-9A-F]/ && $2 ~ /^ *Default_Ignorable_Code_Point/ {
        gsub(/ /, "", $1); n = split($1, r, /\.\./); print r[1], (n == 2 ? r[2] : r[1]) }' \
        "$dir/DerivedCoreProperties.txt"
    awk -F';' '$3 == "Cf" || $3 == "Zl" || $3 == "Zp" { print $1, $1 }' "$dir/UnicodeData.txt"
} | awk '
function hex(s,    n, i) {
    n = 0
    for (i = 1; i <= length(s); i++)
        n = n * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1
    return n
}
BEGIN {
    split("00AD 00AD 034F 034F 115F 1160 180B 180D 180F 180F 200C 200D FE00 FE0F E0100 E01EF", k, " ")
    for (i = 1; i in k; i += 2)
        for (c = hex(k[i]); c <= hex(k[i + 1]); c++)
            keep[c] = 1
}
{ for (c = hex($1); c <= hex($2); c++) if (!(c in keep)) print c }' | sort -n -u | awk -v version="$version" '
BEGIN {
    print "// Made by text/shown_table.sh from the data of Unicode " version ": do not edit."
    print "// The code points a terminal is shown escaped in a name, as ranges: each"
    print "// Default_Ignorable_Code_Point, Cf, Zl or Zp, but those names need."
    print "#ifndef KESTRUM_SHOWN_TABLE_H"
    print "#define KESTRUM_SHOWN_TABLE_H"
    print ""
    print "struct CodePointRange {"
    print "    unsigned first, last;"
    print "};"
    print ""
    print "// One range a line, as generated."
    print "// clang-format off"
    print "inline constexpr CodePointRange ESCAPED_CODE_POINTS[] = {"
}
NR > 1 && $1 != last + 1 { printf "    {0x%04X, 0x%04X},\n", first, last; first = $1 }
NR == 1 { first = $1 }
{ last = $1 }
END {
    printf "    {0x%04X, 0x%04X},\n", first, last
    print "};"
    print "// clang-format on"
    print ""
    print "#endif"
}'
