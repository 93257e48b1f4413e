#!/usr/bin/env bash
# Without a display camsim says so in one line and ends with status 1, rather than running on
# SDL's invisible drivers; a driver that the user names in SDL_VIDEODRIVER is used as asked.
# Usage: no_display.sh CAMSIM
set -uo pipefail
camsim=$1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

run() {  # run SECONDS [ENV-ARGS…] [-- CAMSIM-ARGS…]: camsim under env with a time limit; sets status and err
    local limit=$1
    shift
    local environment=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do environment+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${environment[@]}" timeout "$limit" "$camsim" "$@" 2>&1 >/dev/null)
    status=$?
}

run 20
[ "$status" = 1 ] || fail "no display: status $status, not 1"
echo "$err" | grep -q '^camsim: cannot open a window: no display (' ||
    fail "no display: no 'camsim: cannot open a window: no display (…)' line in: $err"
[ "$(echo "$err" | grep -c '^camsim:')" = 1 ] || fail "no display: not exactly one camsim line in: $err"

# camsim's own line comes first, the libraries' own lines (Wayland's about XDG_RUNTIME_DIR) below it.
run 20 -u XDG_RUNTIME_DIR
[ "$status" = 1 ] && echo "$err" | head -1 | grep -q '^camsim: cannot open a window: no display (' ||
    fail "no display, no XDG_RUNTIME_DIR: status $status, the first line is not camsim's own: $err"
# and the library's line, where it has one, whole.
! echo "$err" | grep -q XDG_RUNTIME_DIR || echo "$err" | grep -q 'XDG_RUNTIME_DIR is invalid or not set in the environment\.$' ||
    fail "no display, no XDG_RUNTIME_DIR: the library's line is not whole: $err"

# DISPLAY naming no server: the same.
run 20 DISPLAY=:999
[ "$status" = 1 ] || fail "DISPLAY=:999: status $status, not 1"

# A refused start value is one line and status 2, before any window is tried; an accepted one
# goes on to the window.
run 20 -- --set M=zz
[ "$status" = 2 ] || fail "--set M=zz: status $status, not 2"
[ "$err" = "camsim: bad value for --set: M=zz (M is a finite number); see camsim --help" ] ||
    fail "--set M=zz: not the one refusal line: $err"
run 20 -- --set M=3 --set=N=1.5
[ "$status" = 1 ] || fail "--set M=3 --set=N=1.5: status $status, not 1 (no display)"

# Named drivers that show nothing still run (until the time limit stops them: status 124).
for driver in offscreen dummy; do
    run 3 SDL_VIDEODRIVER=$driver
    [ "$status" = 124 ] || fail "SDL_VIDEODRIVER=$driver: status $status, expected it to keep running: $err"
done

[ "$failures" = 0 ] || exit 1
echo "no display: passed"
