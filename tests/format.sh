#!/usr/bin/env bash
# format.sh: every C++ source is laid out as .clang-format says.
set -euo pipefail
source "$(dirname "$0")/need.sh"
cd "$(dirname "$0")/.."
find tga probe platform app tests fuzz -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror
echo "format: ok"
