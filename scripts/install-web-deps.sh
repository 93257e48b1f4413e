#!/usr/bin/env bash
# Installs what the browser build and its test need, only what is missing.
# Usage: scripts/install-web-deps.sh build   Debian's emscripten (and Node.js for its tools), npm and
#                                            the page's bundled packages
#        scripts/install-web-deps.sh test    also the three engines the browser tests run in (Debian's
#                                            chromium, firefox-esr, and WebKitGTK's MiniBrowser with its
#                                            WebDriver, which runs under Xvfb) and the test's npm packages
set -euo pipefail
mode="${1:-build}"
root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(emscripten)
[ "$mode" = test ] && packages+=(chromium firefox-esr webkit2gtk-driver)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
# The page's build needs of the rest only the programs' packages and ImageMagick (its icons).
if [ "$mode" = test ]; then "$root/scripts/install-deps.sh" test "${packages[@]}"
else "$root/scripts/install-deps.sh" install "${packages[@]}"; fi

# The page's build bundles uPlot and uqr, and makes its one file with esbuild: the exact versions
# of host/web's lock file.
install_locked() {
    local folder="$1"
    if [ ! -f "$folder/node_modules/.package-lock.json" ] || [ "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]; then
        (cd "$folder" && npm ci --no-audit --no-fund)
    fi
}
install_locked "$root/host/web"

if [ "$mode" = test ]; then
    # The exact versions of the lock file; playwright-core downloads no browser.
    install_locked "$root/tests/web"
fi
