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
grep -q '^camsim: cannot open a window: no display (' <<<"$err" ||
    fail "no display: no 'camsim: cannot open a window: no display (…)' line in: $err"
[ "$(grep -c '^camsim:' <<<"$err")" = 1 ] || fail "no display: not exactly one camsim line in: $err"

# camsim's own line comes first, the libraries' own lines (Wayland's about XDG_RUNTIME_DIR) below it.
run 20 -u XDG_RUNTIME_DIR
[ "$status" = 1 ] && head -1 <<<"$err" | grep -q '^camsim: cannot open a window: no display (' ||
    fail "no display, no XDG_RUNTIME_DIR: status $status, the first line is not camsim's own: $err"
# and the library's line, where it has one, whole.
! grep -q XDG_RUNTIME_DIR <<<"$err" || grep -q 'XDG_RUNTIME_DIR is invalid or not set in the environment\.$' <<<"$err" ||
    fail "no display, no XDG_RUNTIME_DIR: the library's line is not whole: $err"

# DISPLAY naming no server: the same.
run 20 DISPLAY=:999
[ "$status" = 1 ] || fail "DISPLAY=:999: status $status, not 1"

# A refused start value is one line and status 2, before any window is tried; an accepted one
# goes on to the window.
run 20 -- --set M=zz
[ "$status" = 2 ] || fail "--set M=zz: status $status, not 2"
# Its wording is the messages' tests' (tests/messages/languages.sh); here it is one line about
# the value, and no window was tried.
[ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && [[ "$err" == "camsim: "*"M=zz"* ]] && [[ "$err" != *window* ]] ||
    fail "--set M=zz: not one refusal line of the value alone: $err"
run 20 -- --set M=3 --set=N=1.5
[ "$status" = 1 ] || fail "--set M=3 --set=N=1.5: status $status, not 1 (no display)"

# Named drivers that show nothing still run: camsim opens its window on them and, on the end
# request (SIGTERM) that it catches once the window is open, closes it and ends by the signal.
# The process is camsim by then (the shell that starts it catches SIGTERM too, until it has
# become env and then camsim).
program=$(readlink -f "$camsim")
catches_term() {
    local mask
    [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$program" ] &&
        mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) && [ -n "$mask" ] && (((0x$mask >> 14) & 1))
}
# wait_for_catching PID: until camsim catches SIGTERM (its window is open) or has ended, bounded
# by 20 s.
wait_for_catching() {
    for _ in $(seq 1000); do
        catches_term "$1" && return
        kill -0 "$1" 2>/dev/null || return
        sleep 0.02
    done
}
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for driver in offscreen dummy; do
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=$driver "$camsim" >/dev/null 2>"$errors" &
    pid=$!
    wait_for_catching "$pid"
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 500); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.02
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    [ "$status" = 143 ] || fail "SDL_VIDEODRIVER=$driver: status $status, expected it to run until SIGTERM ended it: $(cat "$errors")"
done

# A camsim started to ignore SIGINT (a job in the background of a script, or under nohup) keeps
# ignoring it once its window is open, where it catches SIGTERM; one started with SIGINT in its
# default action catches it.
signal_mask() { awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status" 2>/dev/null; }
for start in ignore default; do
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen env --$start-signal=INT "$camsim" >/dev/null 2>"$errors" &
    pid=$!
    wait_for_catching "$pid"
    ignored=$(((0x$(signal_mask "$pid" SigIgn) >> 1) & 1))
    caught=$(((0x$(signal_mask "$pid" SigCgt) >> 1) & 1))
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ "$start" = ignore ]; then
        [ "$ignored$caught" = 10 ] || fail "started ignoring SIGINT: ignored $ignored, caught $caught once the window was open"
    else
        [ "$ignored$caught" = 01 ] || fail "started with SIGINT's default: ignored $ignored, caught $caught once the window was open"
    fi
done

[ "$failures" = 0 ] || exit 1
echo "no display: passed"
