#!/usr/bin/env bash
# man.sh: the manual page, one for every build, as man shows it (-Tutf8)
# and as the Windows zip's text is made from it (-Tascii), at every tenth
# width from 60 to 100 columns (an inserted hyphen or a gap, once the page
# lets one in, shows at any of them): it formats without a single groff
# warning, and no line ends in a hyphen that groff inserted, which would
# break a literal such as \033]0;title\007 or [Console]::OutputEncoding
# across two lines. To find those, groff is told to insert a character the
# page does not hold (.shc), which leaves every line break where it was.
# Nor does a table row leave a gap of blank lines. Prose and tables fit
# the width, down to 60 columns; an example line, which man never wraps,
# fits 80. The page holds no conditional text, so both renderings hold the
# same sections. Its footer names the project's version; a placeholder in
# the synopsis and the diagnostics is in capitals, which plain text (man |
# col -b) keeps. Its list of the code points escaped in full is
# text/shown_table.h's, range for range.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
page=$src/man/kestrum.1
mark='@'
! grep -q -F "$mark" "$page" || abort "the page holds $mark, which this check takes for an inserted hyphen"
if grep -n -E '^[.'\''] *(if|ie|el)\b' "$page"; then
    fail "the page has the conditional text above: every build gets one page"
fi
want=$(sed -n -E 's/^\.S[HS] +"?([^"]*)"?$/\1/p' "$page")
# Each example line, as groff shows it (docs.sh reads them alike).
examples=$(sed -n '/^\.EX$/,/^\.EE$/{/^\.E[XE]$/d;p}' "$page" |
    sed 's/\\-/-/g; s/\\(aq/'"'"'/g; s/\\e/\\/g; s/^ *//')
version=$(sed -n -E '/^project\(kestrum/,/\)/s/^ *VERSION +([0-9.]+).*/\1/p' "$src/CMakeLists.txt")
[[ -n $version ]] || abort "CMakeLists.txt names no project version"
for device in utf8 ascii; do
    for ((width = 60; width <= 100; width += 10)); do
        log=$(printf '.shc %s\n' "$mark" | cat - "$page" |
            groff -t -man -ww -T"$device" -P-cbou -rLL="$width"n -rLT="$width"n 2>&1 >"$tmp/page.txt") || true
        [[ -z $log ]] || fail "groff -T$device at $width columns warns:"$'\n'"$log"
        broken=$(grep -n -A1 -F "$mark" "$tmp/page.txt" || true)
        [[ -z $broken ]] || fail "at $width columns (-T$device) groff breaks a word with a hyphen:"$'\n'"$broken"
        # Three blank lines come after the title and before the footer
        # alone: more in between is the end of a page inside a table row.
        gap=$(awk 'NF == 0 { n++; next } n > 2 && NR > 6 { print NR - n ": " n " blank lines" } { n = 0 }' \
            "$tmp/page.txt" | sed '$d')
        [[ -z $gap ]] || fail "at $width columns (-T$device) the page has gaps at these lines:"$'\n'"$gap"
        # Counted as characters: -Tascii writes one byte each.
        if [[ $device == ascii ]]; then
            wide=$(examples=$examples awk -v w="$width" '
                BEGIN { n = split(ENVIRON["examples"], e, "\n"); for (i = 1; i <= n; i++) example[e[i]] = 1 }
                length($0) > w { line = $0; sub(/^ +/, "", line)
                    if (!(line in example) || length($0) > 80) print NR ": " $0 }' "$tmp/page.txt")
            [[ -z $wide ]] || fail "at $width columns these lines are wider (an example may take 80):"$'\n'"$wide"
        fi
        footer=$(sed '$!d; s/  */ /g' "$tmp/page.txt")
        [[ $footer == "kestrum $version "* ]] ||
            fail "at $width columns (-T$device) the footer does not name kestrum $version: $footer"
    done
    # The headings, in order: the sections and subsections of the page.
    got=$(grep -E '^(   )?[^ ]' "$tmp/page.txt" | sed -n '2,$p' | sed '$d' | sed 's/^ *//')
    [[ $got == "$want" ]] ||
        fail "-T$device shows these headings, not the page's:"$'\n'"$(diff <(echo "$want") <(echo "$got") || true)"
done
# The synopsis and the diagnostics set each placeholder in italic and in
# capitals, which plain text keeps: FILE, W, H, D.
lower=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH DESCRIPTION/p; /^\.SH DIAGNOSTICS/,/^\.SH /p' "$page" |
    grep -o -E '^\.I +[^ ]+|\\fI[^\\ ]*' | sed -E 's/^\.I +//; s/^\\fI//' | grep -v -x -E '[A-Z]+' || true)
[[ -z $lower ]] || fail "the synopsis or the diagnostics have placeholders not in capitals:"$'\n'"$lower"
# The list "In full, the code points escaped ...", as U+X or U+X to U+Y
# items, against the table's ranges.
listed=$(sed -n '/^In full, the code points escaped/,/\.$/p' "$page" | tr '\n' ' ' |
    grep -o -E 'U\+[0-9A-F]{4,6}( to U\+[0-9A-F]{4,6})?' | sed -E 's/^U\+([0-9A-F]+)$/\1 \1/; s/U\+//g; s/ to / /')
table=$(sed -n -E 's/^ *\{0x([0-9A-F]+), 0x([0-9A-F]+)\},$/\1 \2/p' "$src/text/shown_table.h")
[[ -n $listed && $listed == "$table" ]] ||
    fail "the page's list of the escaped code points is not text/shown_table.h's (< the table, > the page):"$'\n'"$(diff <(echo "$table") <(echo "$listed") || true)"
finish "man/kestrum.1 formats without a warning, a gap or a word broken with a hyphen, within the width at 60 to 100 columns, every tenth (its examples within 80), as text and as UTF-8, with the same $(wc -l <<<"$want") headings and kestrum $version in the footer; its placeholders are in capitals and its list of the escaped code points is the table's"
