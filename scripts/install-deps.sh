#!/usr/bin/env bash
# Installs the Debian packages that are missing, through sudo when not root.
# Usage: scripts/install-deps.sh run                  what make run needs: the build tools and the
#                                                     libraries camsim and camsim-replay build on
#        scripts/install-deps.sh [test] [package ...] also what make test needs (GoogleTest, clang
#                                                     and its runtime, Xvfb and the window test's
#                                                     tools, the package checks), and the packages
set -euo pipefail
mode=test
case "${1:-}" in
run | test) mode=$1; shift ;;
esac
run_packages=(cmake g++ make pkg-config zlib1g-dev libsdl2-dev libpng-dev libgif-dev libcairo2-dev console-setup-linux gettext)
test_packages=(libgtest-dev libbenchmark-dev clang libx11-dev xvfb xdotool imagemagick x11-utils x11-xkb-utils twm
               lintian desktop-file-utils dpkg-dev groff-base locales)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
updated=0
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
install() {
    local missing=() p
    for p in "$@"; do installed "$p" || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    if [ "$updated" -eq 0 ]; then
        $sudo apt-get update -qq
        updated=1
    fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

if [ "$mode" = run ]; then
    install "${run_packages[@]}" "$@"
    exit 0
fi
install "${run_packages[@]}" "${test_packages[@]}" "$@"
# The sanitizer and fuzzer runtime of the clang that is installed: libclang-rt-N-dev since LLVM
# 14's packages, part of libclang-common-N-dev before.
version=$(clang -dumpversion | cut -d. -f1)
runtime=libclang-rt-$version-dev
if ! installed "$runtime"; then
    [ "$updated" -eq 1 ] || { $sudo apt-get update -qq; updated=1; }
    apt-cache show "$runtime" >/dev/null 2>&1 || runtime=libclang-common-$version-dev
fi
install "$runtime"
