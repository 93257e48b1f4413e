#!/usr/bin/env bash
# Runs a Windows program under wine64, in the tests' own wine prefix (CAMSIM_WINE_PREFIX, made
# on the first run), quietly.
# Usage: wine.sh PROGRAM.exe [ARGUMENT ...]
export WINEPREFIX=${CAMSIM_WINE_PREFIX:-${TMPDIR:-/tmp}/camsim-wine}
export WINEDEBUG=${WINEDEBUG:--all}
exec /usr/lib/wine/wine64 "$@"
