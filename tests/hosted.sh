#!/usr/bin/env bash
# hosted.sh SYSTEM: the README's set-up on a machine of a hosted CI, as
# its user follows it: the install line under "# on SYSTEM" (as root
# where it is apt-get), then the two commands, each read from README.md
# and run as written. The first must give the sample's verdict and status
# 1, the second status 0. .github/workflows/readme.yml runs it on Ubuntu,
# macOS and Windows (MSYS2's UCRT64 shell); nothing here runs either of
# the last two.
set -euo pipefail
KESTRUM_LIB=functions source "$(dirname "$0")/lib.sh"
check=hosted
install=$(readme_command "on $1")
first=$(readme_command "build, then probe the sample image")
every=$(readme_command "build, then run every test")
if [[ -z $install || -z $first || -z $every ]]; then
    echo "$check: FAIL: the README has no line '# on $1', or not its two commands"
    exit 1
fi
cd "$src"
echo "$install"
# A person answers each package manager's question with yes, on an index
# it has brought up to date.
case $install in
apt-get\ *)
    sudo apt-get update -q
    yes | sudo $install
    ;;
pacman\ *)
    pacman -Sy --noconfirm
    yes | $install
    ;;
*) $install ;;
esac
echo "$first"
status=0
out=$(bash -c "$first" 2>&1) || status=$?
echo "$out"
# Windows ends the line with CR LF.
if [[ $(tail -n 1 <<<"$out" | tr -d '\r') != "$(small_verdict samples/small.tga)" || $status -ne 1 ]]; then
    echo "$check: FAIL: the first command ended with status $status, not the sample's verdict"
    exit 1
fi
echo "$every"
bash -c "$every"
echo "$check: ok: the README's lines on $1"
