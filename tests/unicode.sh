#!/usr/bin/env bash
# unicode.sh: the escaper's tables in text/ are what text/shown_table.sh
# makes of the Unicode data installed (Debian's unicode-data). Where the
# data is of another Unicode version than the tables', the check skips,
# naming both.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
data=/usr/share/unicode
installed=$(sed -n '1s/^# DerivedCoreProperties-\(.*\)\.txt.*$/\1/p' "$data/DerivedCoreProperties.txt")
table=$(sed -n '1s/.* Unicode \([0-9.]*\): .*/\1/p' "$src/text/shown_table.h")
[[ $installed == "$table" ]] || skip "the Unicode data here is $installed, the tables' is $table"
bash "$src/text/shown_table.sh" "$data" "$tmp"
for header in shown_table.h shown_context.h; do
    diff -u "$src/text/$header" "$tmp/$header" ||
        fail "text/$header is not what text/shown_table.sh makes of Unicode $installed's data: make it again"
done
finish "text/shown_table.h and text/shown_context.h are what Unicode $installed's data makes"
