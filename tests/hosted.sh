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
every=$(readme_command "build, then run every test")
[[ -n $install && -n $every ]] || abort "the README has no line '# on $1', or not its two commands"
cd "$src"
echo "$install"
# A person answers each package manager's question with yes, on an index
# it has brought up to date.
case $install in
apt-get\ *)
    sudo apt-get update -q
    yes | sudo $install
    ;;
sudo\ apt-get\ *)
    sudo apt-get update -q
    yes | $install
    ;;
pacman\ *)
    pacman -Sy --noconfirm
    yes | $install
    ;;
*) $install ;;
esac
readme_sample bash -c || finish
echo "$every"
bash -c "$every"
finish "the README's lines on $1"
