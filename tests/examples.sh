#!/usr/bin/env bash
# examples.sh: the README quotes every file of examples/ whole, each as a
# fenced block whose content is the file, byte for byte. The checks run
# those files and every package ships them, so what the README shows is
# what runs. Where a file differs from every block, the check shows how it
# differs from the nearest one.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Each fenced block of the README as a file of its own, blocks/N: what
# lies between a fence of three backticks or more and the first line of
# as many or more backticks alone.
mkdir "$tmp/blocks"
awk -v dir="$tmp/blocks" '
    function fence(line, n) { while (substr(line, n + 1, 1) == "`") n++; return n }
    !inside { if (fence($0) >= 3) { inside = fence($0); file = dir "/" ++blocks; printf "" >file } next }
    $0 ~ /^`+[ \t]*$/ && fence($0) >= inside { inside = 0; close(file); next }
    { print >file }' "$src/README.md"

shopt -s nullglob
quoted=()
for example in "$src"/examples/*; do
    name=examples/${example##*/}
    found=0 nearest='' least=0
    for block in "$tmp"/blocks/*; do
        if cmp -s "$example" "$block"; then
            found=1
            break
        fi
        differs=$(diff "$example" "$block" || true)
        if [[ -z $nearest ]] || ((${#differs} < least)); then
            nearest=$block least=${#differs}
        fi
    done
    if ((found)); then
        quoted+=("$name")
    elif [[ -n $nearest ]]; then
        fail "README.md quotes no $name whole; its nearest block differs (< the file, > the block):"$'\n'"$(diff "$example" "$nearest" || true)"
    else
        fail "README.md has no fenced block, and none quotes $name"
    fi
done
((${#quoted[@]} || failed)) || abort "examples/ holds no file"
finish "README.md quotes ${quoted[*]} byte for byte"
