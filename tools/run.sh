#!/usr/bin/env bash
# Builds Corvane (Release) in build/ (or $CORVANE_BUILD_DIR) with $CORVANE_JOBS jobs (default:
# one per core) and starts it on the user's desktop; installs the missing Debian packages first.
# Extra arguments go to CMake's configure step.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$top/build}"
jobs="${CORVANE_JOBS:-$(nproc)}"

"$top/tools/deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j "$jobs" --target corvane corvane_icons
exec "$build/shell/corvane"
