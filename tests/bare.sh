#!/usr/bin/env bash
# bare.sh SUITE CACHE: the README's set-up on a bare Debian of SUITE
# (bullseye is Debian 11, bookworm Debian 12, trixie Debian 13), as a new
# user follows it: a base system that debootstrap makes (minbase), the
# README's own package line and its two commands read from README.md and
# run as written, the checkout as it stands cloned into it, and git to
# clone it with. The base system is kept in CACHE unless
# KESTRUM_DEBIAN_CACHE names a folder (debian.sh).
#  - With the package line but GoogleTest, the first command gives the
#    sample's verdict and status 1, configure says what the tests want,
#    and the test command refuses, saying what to install.
#  - With the whole package line, the test command passes where it
#    refused, and both commands pass as a user whose home is private
#    (0700): the verdict and status 1, then every test run or skipped by
#    name. What was skipped there, and why, is printed.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
suite=$1
debian_default=$2
source "$src/tests/debian.sh"

install=$(readme_command "on a bare Debian")
every=$(readme_command "build, then run every test")
[[ $install == "apt-get install "* && $every == *ctest* ]] ||
    abort "the README's lines are not there: '$install', '$every'"

debian_root "$suite"
echo "$check: Debian $(cat "$root/etc/debian_version") ($suite), base system from debootstrap --variant=minbase"

in_checkout() { # in_checkout [--user NAME] COMMAND: the command in the checkout, as root or NAME
    in_root "$root" "${@:1:$#-1}" "cd kestrum && ${*: -1}"
}
test_command() { # test_command [--user NAME]: the test command, its output in $tmp/out
    local status=0
    in_checkout "$@" "$every" >"$tmp/out" 2>&1 || status=$?
    return $status
}
tail_of() { tail -n 40 "$tmp/out" | sed 's/^/  | /'; }
skipped() { # what the last test run skipped, and why
    local log=$1/kestrum/build/Testing/Temporary/LastTest.log
    # -a: the log holds the bytes of names that are not UTF-8.
    grep -a -h -E '^[0-9a-z_.]+: skipped: ' "$log" 2>/dev/null | sort -u | sed 's/^/  /' || true
}

worktree "$root/root/kestrum"

# The package line without GoogleTest, and git.
apt_in_root "$root" "${install% libgtest-dev} git" || abort "the package line without GoogleTest failed"
echo "$check: root, without GoogleTest:"
readme_sample in_checkout || true
grep -q 'unit and end-to-end tests left out (the other checks stay): .*apt-get install libgtest-dev' <<<"$readme_output" ||
    fail "configure without GoogleTest does not say what the tests want:"$'\n'"$(tail -n 40 <<<"$readme_output")"
status=0
in_checkout "rm -rf build && $every" >"$tmp/out" 2>&1 || status=$?
[[ $status -ne 0 ]] && grep -q 'KESTRUM_TESTS=ON but GoogleTest not found' "$tmp/out" ||
    fail "the test command without GoogleTest ended with status $status:"$'\n'"$(tail_of)"

# The whole package line.
apt_in_root "$root" "$install" || abort "the README's package line failed"
add_user "$root" kestrum
worktree "$root/home/kestrum/kestrum"
in_root "$root" "chown -R kestrum:kestrum /home/kestrum/kestrum"
for who in root user; do
    # Root runs the test command again in the folder it refused in, as a
    # user does once GoogleTest is installed; the user follows the README
    # from the start, in a checkout of its own.
    if [[ $who == root ]]; then
        as=()
        home=$root/root
    else
        as=(--user kestrum)
        home=$root/home/kestrum
        echo "$check: $who:"
        readme_sample in_checkout "${as[@]}" || continue
    fi
    status=0
    test_command "${as[@]}" || status=$?
    if [[ $status -ne 0 ]]; then
        fail "$who: the test command ended with status $status:"$'\n'"$(tail_of)"
        continue
    fi
    echo "$check: $who: $(grep -E '^[0-9]+% tests passed' "$tmp/out")"
    echo "$check: $who: skipped there, each naming what it wants:"
    skipped "$home"
done
finish "the README's lines on a bare Debian $(cat "$root/etc/debian_version"), as root and as a user"
