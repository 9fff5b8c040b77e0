#!/usr/bin/env bash
# dlls.sh OBJDUMP EXE: kestrum.exe loads no DLL beyond the system's
# (KERNEL32 and the C runtime msvcrt), so it runs on any Windows as it is.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
dlls=$("$1" -p "$2" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -f | tr '\n' ' ')
[[ ${dlls,,} == "kernel32.dll msvcrt.dll " ]] || fail "$2 imports $dlls"
finish "$dlls"
