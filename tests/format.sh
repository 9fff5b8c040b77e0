#!/usr/bin/env bash
# format.sh: every C++ source is laid out as .clang-format says.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$src"
find app bench fuzz platform probe tests text tga -name '*.cpp' -o -name '*.h' | sort |
    xargs clang-format --dry-run --Werror
finish "every C++ source as .clang-format lays it out"
