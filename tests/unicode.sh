#!/usr/bin/env bash
# unicode.sh: text/shown_table.h, the code points a terminal is shown
# escaped in a name, is what text/shown_table.sh makes of the Unicode
# data installed (Debian's unicode-data). Where no data is installed, or
# data of another Unicode version than the table's, the check skips,
# naming what it found.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
data=/usr/share/unicode
[[ -f $data/DerivedCoreProperties.txt && -f $data/UnicodeData.txt ]] ||
    skip "no Unicode data in $data (Debian's unicode-data)"
installed=$(sed -n '1s/^# DerivedCoreProperties-\(.*\)\.txt.*$/\1/p' "$data/DerivedCoreProperties.txt")
table=$(sed -n '1s/.* Unicode \([0-9.]*\): .*/\1/p' "$src/text/shown_table.h")
[[ $installed == "$table" ]] || skip "the Unicode data here is $installed, the table's is $table"
bash "$src/text/shown_table.sh" "$data" >"$tmp/shown_table.h"
diff -u "$src/text/shown_table.h" "$tmp/shown_table.h" ||
    fail "text/shown_table.h is not what text/shown_table.sh makes of Unicode $installed's data: make it again"
finish "text/shown_table.h is what Unicode $installed's data makes"
