#!/usr/bin/env bash
# macho.sh ARCH PROGRAM...: each program is a Mach-O executable for ARCH,
# as file(1) names it (arm64, x86_64). Nothing here runs a macOS build, so
# this is what its build can prove of it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arch=$1
shift
for program; do
    what=$(file -b "$program")
    [[ $what == "Mach-O 64-bit $arch executable"* ]] || fail "$program is $what"
done
finish "$# Mach-O $arch programs"
