#!/usr/bin/env bash
# Builds the Debian package of Corvane (Release, for /usr) in build/ or $CORVANE_BUILD_DIR with
# $CORVANE_JOBS jobs (default: one per core) and prints its path last; installs the missing
# Debian packages first. Extra arguments go to CMake's configure step.
# Install it with: sudo apt install ./build/package/corvane_<version>_amd64.deb
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$top/build}"
jobs="${CORVANE_JOBS:-$(nproc)}"

"$top/tools/deps.sh"
# Only what the package holds is built for it, not the tests and benchmarks.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@"
cmake --build "$build" -j "$jobs" --target corvane_installed
# The package's folders (and the file itself) take the modes of the umask: Debian's, whatever the
# builder's own (a root shell's may be 077).
(umask 022 && cd "$build" && cpack -G DEB)
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
ls "$build/package/corvane_${version}_$(dpkg --print-architecture).deb"
