#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, only those missing.
# Usage: scripts/install-deps.sh [extra-package ...]
set -euo pipefail
packages=(cmake g++ make pkg-config zlib1g-dev libsdl2-dev libpng-dev libgif-dev libgtest-dev libbenchmark-dev
          clang libclang-rt-14-dev libx11-dev xvfb xdotool imagemagick x11-utils
          console-setup-linux x11-xkb-utils twm lintian desktop-file-utils dpkg-dev groff-base gettext locales "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
