#!/usr/bin/env bash
# macho.sh ARCH PROGRAM...: each program is a Mach-O executable for ARCH,
# as file(1) names it (arm64, x86_64). Nothing here runs a macOS build, so
# this is what its build can prove of it.
set -euo pipefail
source "$(dirname "$0")/need.sh"
arch=$1
shift
failed=0
for program; do
    what=$(file -b "$program")
    if [[ $what != "Mach-O 64-bit $arch executable"* ]]; then
        echo "macho: FAIL: $program is $what"
        failed=1
    fi
done
[[ $failed -eq 0 ]] && echo "macho: ok: $# Mach-O $arch programs"
exit $failed
