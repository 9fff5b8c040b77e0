#!/usr/bin/env bash
# largefile.sh BINARY: a 32-bit build opens files with large-file support.
# With a 32-bit off_t, glibc's plain open refuses a file of 2 GiB or more;
# _FILE_OFFSET_BITS=64 makes the binary import open64 instead, which the
# platform's static_assert on off_t asks for at compile time. Reads the
# imports, so it also checks builds that cannot run here (armhf).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
imports=$(readelf --wide --dyn-syms "$1" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u)
plain=$(grep -x -E 'fopen|freopen|open|openat|fstat|stat|lstat|lseek|fseeko|ftello|truncate|ftruncate|mmap' <<<"$imports" || true)
files=$(grep -E 'open|stat|seek|tell|trunc|mmap' <<<"$imports" | tr '\n' ' ' || true)
[[ -z $plain ]] && grep -qx open64 <<<"$imports" || fail "$1 imports $files"
finish "$1 imports $files"
