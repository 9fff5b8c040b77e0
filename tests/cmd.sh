#!/usr/bin/env bash
# cmd.sh WINE...: the zip's atlas.cmd and kestrum.exe, as the package
# fixture made the zip (packages_made: KESTRUM_ARCHIVE), unpacked as a
# user unpacks them, under wine's cmd, with the wine server
# and prefix of the ctest run (WINEPREFIX): first as the README shows it,
# then with names that cmd would take apart, typed at its prompt as a user
# types them, and where kestrum is not on PATH.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
packages_made
# WINE... runs a Windows program (KESTRUM_WINE_COMMAND). The run's wine
# server keeps its folder in the prefix (ctest's TMPDIR, which this check's
# own replaced).
wine_command=("$@")
wine() { TMPDIR=$WINEPREFIX/tmp "${wine_command[@]}" "$@"; }

zip=$packages/$KESTRUM_ARCHIVE
logged unzip -q "$zip" -d "$tmp"
dir=$tmp/$(basename "$zip" .zip)
fixtures "$dir"
for image in small large; do
    # cmd /c exits with the last ERRORLEVEL, kestrum's own status: what it
    # prints is what is checked.
    got=$(cd "$dir" && wine cmd /c atlas.cmd "$image.tga" </dev/null | tr -d '\r' || true)
    want=$(readme_block_after "\`atlas.cmd $image.tga\` prints:")
    echo "$got"
    [[ $got == "$want" ]] || fail "atlas.cmd $image.tga printed otherwise; the README says:"$'\n'"$want"
done

# Both scripts end alike for the same file, as their first comments say:
# atlas.cmd under wine's cmd, atlas.sh with a kestrum on PATH that runs
# kestrum.exe under wine; 0 for every answer, 2 for a wrong argument
# count, 1 where kestrum is not there to run.
mkdir "$tmp/shim" "$tmp/nothing"
printf '#!/bin/sh\nTMPDIR=%q exec %s %q "$@"\n' "$WINEPREFIX/tmp" "$(printf '%q ' "${wine_command[@]}")" \
    "$dir/kestrum.exe" >"$tmp/shim/kestrum"
chmod +x "$tmp/shim/kestrum"
ends() { # ends WANT WHERE PATH ARG...: both scripts' statuses
    local batch=0 shell=0
    (cd "$2" && PATH=$3 wine cmd /c atlas.cmd "${@:4}" </dev/null >/dev/null 2>&1) || batch=$?
    (cd "$2" && PATH=$3 "$BASH" "$src/examples/atlas.sh" "${@:4}" </dev/null >/dev/null 2>&1) || shell=$?
    [[ $batch -eq $1 && $shell -eq $1 ]] ||
        fail "for ${*:4}, atlas.cmd ended with status $batch and atlas.sh with $shell, where both end $1"
}
cp "$dir/atlas.cmd" "$dir/small.tga" "$tmp/nothing"
for outcome in $(outcomes); do
    file=$(outcome_file "$outcome")
    if [[ -n $file ]]; then
        ends 0 "$dir" "$tmp/shim:$PATH" "$file"
    fi
done
ends 2 "$dir" "$tmp/shim:$PATH"
ends 2 "$dir" "$tmp/shim:$PATH" small.tga large.tga
ends 1 "$tmp/nothing" "$tmp/nothing:$PATH" small.tga

# wine would pass these names to cmd /c unquoted. No name here has a %:
# wine's cmd drops it from every batch argument it expands (%1, %~1, %*),
# where the cmd of Windows keeps it.
mkdir "$dir/elsewhere"
cp "$dir/atlas.cmd" "$dir/small.tga" "$dir/elsewhere"
cp "$dir/depth8.tga" "$dir/low&(8).tga"
cp "$dir/large.tga" "$dir/big (2).tga"
typed=('@echo off')
want=
for name in "tex (1).tga" "a&b.tga" "x^y.tga" "wow!.tga"; do
    cp "$src/samples/small.tga" "$dir/$name"
    typed+=("atlas.cmd \"$name\"")
    want+="$(outcome_line small "$name")"$'\n'"atlas.cmd: small, pack it into the atlas"$'\n'
done
typed+=('atlas.cmd "big (2).tga"')
want+="$(outcome_line large "big (2).tga")"$'\n'"atlas.cmd: large or unreadable"$'\n'
typed+=('atlas.cmd "low&(8).tga"')
want+="$(outcome_line depth8 "low&(8).tga")"$'\n'"atlas.cmd: refused, depth below 24"$'\n'
# Where kestrum is not on PATH, cmd gives status 9009, and says so in
# words of its own, which are dropped here.
typed+=('cd elsewhere' 'atlas.cmd small.tga' 'exit')
want+="atlas.cmd: not probed: kestrum did not run, status 9009"$'\n'
printf '%s\r\n' "${typed[@]}" >"$dir/typed.txt"
# What cmd prints before @echo off takes effect: its banner and a prompt.
got=$(cd "$dir" && wine cmd <typed.txt 2>&1 | tr -d '\r' | sed '1,2d;3s/^[^>]*>//' |
    grep -v 'as an internal or external command' || true)
echo "$got"
[[ $got$'\n' == "$want" ]] || fail "atlas.cmd took a name apart; wanted:"$'\n'"$want"
finish "atlas.cmd under wine's cmd, as the README shows it and with names cmd would take apart"
