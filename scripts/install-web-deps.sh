#!/usr/bin/env bash
# Installs what the browser build and its test need, only what is missing.
# Usage: scripts/install-web-deps.sh build   Debian's emscripten (and Node.js for its tools)
#        scripts/install-web-deps.sh test    also Debian's chromium and the test's npm packages
set -euo pipefail
mode="${1:-build}"
root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(emscripten)
[ "$mode" = test ] && packages+=(chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || [ "$mode" != test ] || packages+=(npm)
"$root/scripts/install-deps.sh" "${packages[@]}"

if [ "$mode" = test ]; then
    # The exact versions of the lock file; playwright-core downloads no browser.
    lock="$root/tests/web/package-lock.json"
    stamp="$root/tests/web/node_modules/.package-lock.json"
    if [ ! -f "$stamp" ] || [ "$lock" -nt "$stamp" ]; then
        (cd "$root/tests/web" && npm ci --no-audit --no-fund)
    fi
fi
