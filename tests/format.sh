#!/usr/bin/env bash
# format.sh: every C++ source is laid out as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "format: skipped: clang-format is not installed"
    exit 77
fi
find tga app tests fuzz -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror
echo "format: ok"
