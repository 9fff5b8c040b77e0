#!/usr/bin/env bash
# dlls.sh OBJDUMP EXE: kestrum.exe loads no DLL beyond the system's
# (KERNEL32 and the C runtime msvcrt), and its header asks for no Windows
# newer than XP (subsystem 5.2, XP x64's), so it runs on any Windows from
# XP on as it is.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
headers=$("$1" -p "$2")
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | sort -f | tr '\n' ' ')
[[ ${dlls,,} == "kernel32.dll msvcrt.dll " ]] || fail "$2 imports $dlls"
major=$(awk '$1 == "MajorSubsystemVersion" { print $2 }' <<<"$headers")
minor=$(awk '$1 == "MinorSubsystemVersion" { print $2 }' <<<"$headers")
[[ -n $major && -n $minor ]] && ((major * 100 + minor <= 502)) ||
    fail "$2 asks for Windows ${major:-?}.${minor:-?}, newer than XP (5.2)"
finish "${dlls% }; Windows $major.$minor at least"
