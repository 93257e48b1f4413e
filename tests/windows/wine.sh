#!/usr/bin/env bash
# Runs a Windows program under wine64, in the tests' own wine prefix (CAMSIM_WINE_PREFIX, made
# on the first run), quietly.
# Usage: wine.sh PROGRAM.exe [ARGUMENT ...]
export WINEPREFIX=${CAMSIM_WINE_PREFIX:-${TMPDIR:-/tmp}/camsim-wine}
export WINEDEBUG=${WINEDEBUG:--all}
# wine passes the command line and the file names between Linux and Windows in the character type's
# encoding: UTF-8 whatever locale the tests run in (the messages still follow LC_ALL, LC_MESSAGES
# and LANG).
[ -z "${LC_ALL:-}" ] && export LC_CTYPE=C.UTF-8
exec /usr/lib/wine/wine64 "$@"
