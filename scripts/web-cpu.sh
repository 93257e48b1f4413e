#!/usr/bin/env bash
# The page's processor time in headless chromium (tests/web/cpu.bench.mjs): all of chromium's
# processes on the simulation and on the waiting screens, each beside its goal.
#
# Usage: scripts/web-cpu.sh [path/to/build-web]   (default: build-web)
# Environment: SECONDS_MEASURED (8).
set -euo pipefail
cd "$(dirname "$0")/.."
web=$(realpath "${1:-build-web}")
scripts/install-web-deps.sh test
CAMSIM_WEB="$web" node tests/web/cpu.bench.mjs
