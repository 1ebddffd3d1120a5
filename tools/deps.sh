#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Corvane need, if missing.
# Usage: tools/deps.sh [fuzz]
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libfreetype-dev libfontconfig-dev libpng-dev libharfbuzz-dev libfribidi-dev libicu-dev
    libsdl2-dev libx11-dev libxcb1-dev libxcb-xfixes0-dev libwayland-dev
    fonts-dejavu-core fonts-liberation2
    fonts-noto-core fonts-droid-fallback fonts-noto-color-emoji fonts-noto-cjk
    xvfb xclip xdotool x11-utils openbox
    dpkg-dev file appstream desktop-file-utils man-db
)
# `deps.sh fuzz` adds what tools/fuzz.sh needs: clang and its libFuzzer runtime.
if [ "${1:-}" = fuzz ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
