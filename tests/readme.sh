#!/usr/bin/env bash
# readme.sh KESTRUM: the README's two shell examples, as written, with
# this build's kestrum on PATH: atlas.sh on one file of each outcome, with
# a wrong argument count and where kestrum is not on PATH, and the tree
# example on a tree of every outcome, with names that hold blanks and line
# feeds, and a FIFO. Both run under set -euo pipefail, end with status 0
# (atlas.sh 2 for its usage) and say what became of each file; run on a
# pseudo-terminal with names that hold ESC, BEL and U+202E, neither sends
# the terminal a control byte or a U+202E.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
readme_block bash 1 >"$tmp/atlas.sh"
readme_block bash 2 >"$tmp/tree.sh"
mkdir "$tmp/bin" "$tmp/nothing" "$tmp/textures" "$tmp/textures/sub"
cp "$1" "$tmp/bin/kestrum"
cd "$tmp"
small=$src/samples/small.tga
fixtures .
fixtures textures
for name in 'a b.tga' $'line\nfeed.tga' sub/deep.tga; do cp "$small" "textures/$name"; done
# Nothing writes to it: probed, it would wait for ever.
mkfifo textures/fifo.tga
path=$tmp/bin:$PATH

# atlas.sh ARGS: what it prints, both streams, and its status.
atlas() { # atlas WANT STATUS PATH ARGS...
    local want=$1 got status=0
    got=$(PATH=$3 "$BASH" atlas.sh "${@:4}" 2>&1) || status=$?
    [[ $got == "$want" && $status -eq $2 ]] ||
        fail "atlas.sh ${*:4} printed, status $status:"$'\n'"$got"$'\n'"where the README means, status $2:"$'\n'"$want"
}
# What each script says of a file, by the status kestrum gave, as the
# README's case statements read.
atlas_says=([1]="atlas.sh: small, pack it into the atlas" [0]="atlas.sh: large or unreadable"
    [2]="atlas.sh: refused (depth below 24)")
tree_says=([1]="small" [0]="large or unreadable" [2]="refused")
for outcome in $(outcomes); do
    file=$(outcome_file "$outcome")
    if [[ -n $file ]]; then
        atlas "$(outcome_line "$outcome")"$'\n'"${atlas_says[$(outcome_status "$outcome")]}" 0 "$path" "$file"
    fi
done
atlas 'usage: atlas.sh FILE' 2 "$path"
atlas 'usage: atlas.sh FILE' 2 "$path" small.tga large.tga
# An empty PATH, since a kestrum may be installed on this machine: atlas.sh
# needs nothing but bash's builtins.
status=0
got=$(PATH=$tmp/nothing "$BASH" atlas.sh small.tga 2>/dev/null) || status=$?
[[ $got == "atlas.sh: not probed: kestrum did not run (status 127)" && $status -eq 1 ]] ||
    fail "atlas.sh without kestrum printed, status $status: $got"

status=0
got=$(PATH=$path "$BASH" tree.sh | sort) || status=$?
want=$(
    printf '%s\n' 'small: textures/a\ b.tga' "small: \$'textures/line\\nfeed.tga'" "small: textures/sub/deep.tga"
    for outcome in $(outcomes); do
        file=$(outcome_file "$outcome")
        if [[ -n $file && -e textures/$file ]]; then
            echo "${tree_says[$(outcome_status "$outcome")]}: textures/$file"
        fi
    done
)
want=$(sort <<<"$want")
[[ $status -eq 0 ]] || fail "the tree example ended with status $status"
[[ $got == "$want" ]] || fail "the tree example printed:"$'\n'"$got"$'\n'"where every file is:"$'\n'"$want"

# On a terminal, names that would drive it or turn its line around: what
# reaches the terminal holds no control byte but CR and LF, and no U+202E.
hostile=($'osc\e]0;pwned\a.tga' $'rtl\u202Eagt.egral')
mkdir hostile
for name in "${hostile[@]}"; do
    cp "$small" "$name"
    cp "$small" "hostile/$name"
done
sed 's/find textures/find hostile/' tree.sh >tree-hostile.sh
for run in "atlas.sh ${hostile[0]}" "atlas.sh ${hostile[1]}" "tree example"; do
    case $run in
    atlas.sh*) sent=$(on_terminal env PATH="$path" "$BASH" atlas.sh "${run#atlas.sh }" | od -An -c) ;;
    *) sent=$(on_terminal env PATH="$path" "$BASH" tree-hostile.sh | od -An -c) ;;
    esac
    # od -c names every control byte as \e, \a, 033 or the like, and
    # U+202E as its three bytes.
    if grep -q -E '\\[abefv0]|[0-3][0-7][0-7]| 342 200 256' <<<"$(sed 's/\\[rn]//g' <<<"$sent")"; then
        fail "$run sent a terminal a control byte or U+202E:"$'\n'"$sent"
    fi
done
finish "atlas.sh and the tree example, through a pipe and on a terminal"
