#!/usr/bin/env bash
# Builds Corvane and runs the whole test suite with $CORVANE_JOBS jobs (default: one per core).
# Extra arguments go to CMake's configure step.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$top/build}"
jobs="${CORVANE_JOBS:-$(nproc)}"

"$top/tools/deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVANE_WERROR=ON "$@"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
