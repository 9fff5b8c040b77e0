#!/usr/bin/env bash
# readme.sh KESTRUM: the README's two shell scripts, examples/atlas.sh and
# examples/tree.sh (which the examples check finds in it), with this
# build's kestrum on PATH: atlas.sh on one file of each outcome, with a
# wrong argument count and where kestrum is not on PATH; tree.sh on a tree
# of every outcome, a 10-byte file and a file of mode 000 (probed by a
# user who is not root, since root opens it), names that hold blanks and
# line feeds, a FIFO and a link, which it must leave out. Both run under
# set -euo pipefail, end with status 0 (2 for their usage) and say what
# became of each file, tree.sh telling small, not small and each kind of
# unreadable apart; run on a pseudo-terminal, in a UTF-8 locale where
# there is one, with names that hold ESC, BEL, U+202E and a byte that is
# not UTF-8, neither sends the terminal a control byte or a byte past
# ASCII. And the README's package line with sudo is the bare Debian one.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
# Where the user who probes the tree (below) reads them, though the
# checkout be private.
cp "$src/examples/atlas.sh" "$src/examples/tree.sh" "$tmp"
mkdir "$tmp/bin" "$tmp/nothing" "$tmp/textures" "$tmp/textures/sub"
cp "$1" "$tmp/bin/kestrum"
cd "$tmp"
small=$src/samples/small.tga
fixtures .
fixtures textures
for name in 'a b.tga' $'line\nfeed.tga' sub/deep.tga; do cp "$small" "textures/$name"; done
head -c 10 "$small" >textures/ten.tga
cp "$small" textures/locked.tga
# Nothing writes to it: probed, it would wait for ever.
mkfifo textures/fifo.tga
ln -s small.tga textures/link.tga
path=$tmp/bin:$PATH

sudo_line=$(readme_command "on Debian or Ubuntu")
[[ $sudo_line == "sudo $(readme_command "on a bare Debian")" ]] ||
    fail "the README's line for Debian or Ubuntu with sudo is not the bare Debian one: '$sudo_line'"

# atlas.sh ARGS: what it prints, both streams, and its status.
atlas() { # atlas WANT STATUS PATH ARGS...
    local want=$1 got status=0
    got=$(PATH=$3 "$BASH" atlas.sh "${@:4}" 2>&1) || status=$?
    [[ $got == "$want" && $status -eq $2 ]] ||
        fail "atlas.sh ${*:4} printed, status $status:"$'\n'"$got"$'\n'"where the README means, status $2:"$'\n'"$want"
}
# What each script says of a file of each outcome, as the README's case
# statements read.
atlas_says=([1]="atlas.sh: small, pack it into the atlas" [0]="atlas.sh: large or unreadable"
    [2]="atlas.sh: refused (depth below 24)")
declare -A tree_says=([small]="small" [large]="not small" [depth8]="refused (depth below 24)"
    [short]="cannot read")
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

# Root opens a file of mode 000, so there the tree is probed as a user who
# is not root: the tree and the program made readable to all, and the
# folder above searchable, which needs every folder above that to be.
as_user=()
chmod 000 textures/locked.tga
if ((EUID == 0)); then
    chmod 711 "$tmp"
    chmod -R a+rX bin textures tree.sh
    chmod 000 textures/locked.tga
    if command -v setpriv >/dev/null; then
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    elif command -v runuser >/dev/null && id nobody >/dev/null 2>&1; then
        as_user=(runuser -u nobody --)
    fi
    if ((${#as_user[@]})) && ! "${as_user[@]}" "$BASH" -c '[[ -r tree.sh && -x bin/kestrum ]]'; then
        echo "$check: user 65534 cannot reach $tmp (set TMPDIR to a world-searchable folder)"
        as_user=()
    fi
    if ((${#as_user[@]} == 0)); then
        echo "$check: skipped textures/locked.tga: as root, with no user to probe it as (setpriv, runuser)"
        rm -f textures/locked.tga
    fi
fi
status=0
got=$(PATH=$path "${as_user[@]}" "$BASH" tree.sh textures | sort) || status=$?
want=$(
    printf '%s\n' 'small: textures/a\ b.tga' "small: \$'textures/line\\nfeed.tga'" "small: textures/sub/deep.tga" \
        "cannot read: textures/ten.tga"
    if [[ -e textures/locked.tga ]]; then echo "cannot open: textures/locked.tga"; fi
    for outcome in $(outcomes); do
        file=$(outcome_file "$outcome")
        if [[ -n $file && -e textures/$file ]]; then
            echo "${tree_says[$outcome]}: textures/$file"
        fi
    done
)
want=$(sort <<<"$want")
[[ $status -eq 0 ]] || fail "tree.sh ended with status $status"
[[ $got == "$want" ]] || fail "tree.sh printed:"$'\n'"$got"$'\n'"where every file is:"$'\n'"$want"
status=0
got=$(PATH=$path "$BASH" tree.sh 2>&1) || status=$?
[[ $got == 'usage: tree.sh DIR' && $status -eq 2 ]] || fail "tree.sh without a folder printed, status $status: $got"

# On a terminal, names that would drive it or turn its line around: what
# reaches the terminal holds no control byte but CR and LF, and no byte
# past ASCII. In a UTF-8 locale printf %q would pass U+202E through, so
# the tree runs in one where the system has it.
utf8=$(locale -a 2>/dev/null | grep -i -m1 -E '^c\.utf-?8$' || true)
# U+202E as its bytes: bash writes \u as UTF-8 only in a UTF-8 locale.
hostile=($'osc\e]0;pwned\a.tga' $'rtl\xe2\x80\xaeagt.tga' $'bad\xff.tga')
mkdir hostile
for name in "${hostile[@]}"; do
    cp "$small" "$name"
    cp "$small" "hostile/$name"
done
for run in "${hostile[@]/#/atlas.sh }" "tree.sh hostile"; do
    case $run in
    atlas.sh*) sent=$(on_terminal env ${utf8:+LC_ALL=$utf8} PATH="$path" "$BASH" atlas.sh "${run#atlas.sh }" | od -An -c) ;;
    *) sent=$(on_terminal env ${utf8:+LC_ALL=$utf8} PATH="$path" "$BASH" tree.sh hostile | od -An -c) ;;
    esac
    # od -c names every control byte as \e, \a, 033 or the like, and
    # each byte past ASCII in octal.
    if grep -q -E '\\[abefv0]|[0-3][0-7][0-7]' <<<"$(sed 's/\\[rn]//g' <<<"$sent")"; then
        fail "$run sent a terminal a control byte or a byte past ASCII:"$'\n'"$sent"
    fi
done
finish "atlas.sh and tree.sh, through a pipe and on a terminal${utf8:+ in $utf8}${as_user:+, the tree as user 65534}"
