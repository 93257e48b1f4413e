#!/usr/bin/env bash
# Installs the Debian packages that are missing, through sudo when not root.
# Usage: scripts/install-deps.sh run                  what make run needs: the build tools and the
#                                                     libraries camsim and camsim-replay build on
#        scripts/install-deps.sh install              also what make install needs: ImageMagick,
#                                                     which cuts the icon from camsim-replay's picture
#        scripts/install-deps.sh deb                  also what make package needs: dpkg-dev, whose
#                                                     dpkg-shlibdeps finds the package's Depends, and
#                                                     file, with which CPack finds the programs for it
#        scripts/install-deps.sh [test] [package ...] also what make test needs (GoogleTest, clang
#                                                     and its runtime, Xvfb and the window test's
#                                                     tools, the package checks), and the packages
set -euo pipefail

# The usage above, from this file itself.
usage() {
    local line shown=0
    while IFS= read -r line; do
        [[ $line == "# Usage:"* ]] && shown=1
        [[ $line == set* ]] && break
        [ "$shown" -eq 0 ] || echo "${line#\# }"
    done <"$0"
}

mode=test
case "${1:-}" in
run | install | deb | test) mode=$1; shift ;;
esac
# Past the mode only Debian package names: an option or a mistyped mode would otherwise be
# taken for a package to install.
for argument in "$@"; do
    if ! [[ $argument =~ ^[a-z0-9][a-z0-9+.-]+$ ]]; then
        echo "install-deps: not a mode (run or test) nor a package name: $argument" >&2
        usage >&2
        exit 2
    fi
done
run_packages=(cmake g++ make pkg-config zlib1g-dev libsdl2-dev libpng-dev libgif-dev libcairo2-dev libqrencode-dev console-setup-linux gettext fonts-dejavu-core)
install_packages=(imagemagick)
deb_packages=(dpkg-dev file)
test_packages=(libgtest-dev libbenchmark-dev clang libx11-dev xvfb xdotool imagemagick x11-utils x11-xkb-utils twm
               lintian desktop-file-utils dpkg-dev groff-base man-db locales poppler-utils zbar-tools attr acl)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
updated=0
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# apt-get, through sudo when not root. While another apt or dpkg holds the package manager's
# lock (a background update right after a machine boots is common) it is tried again, for up to
# ten minutes, said once.
apt_get() {
    local errors waited=0 status
    errors=$(mktemp)
    while true; do
        DEBIAN_FRONTEND=noninteractive $sudo apt-get "$@" 2>"$errors" && status=0 || status=$?
        if [ "$status" -ne 0 ] && [ "$waited" -lt 600 ] &&
            grep -qE "Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock" "$errors"; then
            [ "$waited" -eq 0 ] &&
                echo "install-deps: another apt or dpkg holds the package manager's lock; waiting for it, up to ten minutes" >&2
            sleep 5
            waited=$((waited + 5))
            continue
        fi
        cat "$errors" >&2
        rm -f "$errors"
        return "$status"
    done
}

install() {
    local missing=() p
    for p in "$@"; do installed "$p" || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ -n "$sudo" ] && ! command -v sudo >/dev/null; then
        echo "install-deps: missing packages, and neither root nor sudo here to install them; as root run:" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    echo "installing: ${missing[*]}"
    if [ "$updated" -eq 0 ]; then
        apt_get update -qq
        updated=1
    fi
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

case $mode in
run) install "${run_packages[@]}" "$@"; exit 0 ;;
install) install "${run_packages[@]}" "${install_packages[@]}" "$@"; exit 0 ;;
deb) install "${run_packages[@]}" "${install_packages[@]}" "${deb_packages[@]}" "$@"; exit 0 ;;
esac
install "${run_packages[@]}" "${test_packages[@]}" "$@"
# The sanitizer and fuzzer runtime of the clang that is installed: libclang-rt-N-dev since LLVM
# 14's packages, part of libclang-common-N-dev before.
version=$(clang -dumpversion | cut -d. -f1)
runtime=libclang-rt-$version-dev
if ! installed "$runtime"; then
    [ "$updated" -eq 1 ] || { apt_get update -qq; updated=1; }
    apt-cache show "$runtime" >/dev/null 2>&1 || runtime=libclang-common-$version-dev
fi
install "$runtime"
