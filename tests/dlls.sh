#!/usr/bin/env bash
# dlls.sh OBJDUMP EXE: kestrum.exe loads no DLL beyond the system's
# (KERNEL32 and the C runtime msvcrt), so it runs on any Windows as it is.
set -euo pipefail
dlls=$("$1" -p "$2" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -f | tr '\n' ' ')
if [[ ${dlls,,} != "kernel32.dll msvcrt.dll " ]]; then
    echo "dlls: FAIL: $2 imports $dlls"
    exit 1
fi
echo "dlls: ok: $dlls"
