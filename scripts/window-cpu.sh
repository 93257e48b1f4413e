#!/usr/bin/env bash
# The desktop window's cost: runs camsim under Xvfb at its default size, enters the simulation
# and reads the process's own CPU time (all its threads) over a stretch of seconds.
#
# Usage: scripts/window-cpu.sh [path/to/camsim]   (default: build-release/camsim, built if missing)
# Environment: SECONDS_MEASURED (10), SETTLE_SECONDS (2), RUNS (1), SCREENSHOT_DIR (where to
# leave a screenshot of each run; none when empty).
set -euo pipefail
cd "$(dirname "$0")/.."

measured=${SECONDS_MEASURED:-10}
settle=${SETTLE_SECONDS:-2}
runs=${RUNS:-1}
shots=${SCREENSHOT_DIR:-}

# What this needs beyond the build: Xvfb and xdotool, and imagemagick for the screenshots.
needed=(xvfb xdotool)
[ -n "$shots" ] && needed+=(imagemagick)
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

camsim=${1:-build-release/camsim}
if [ ! -x "$camsim" ]; then
  scripts/install-deps.sh
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-release -j "$(nproc)" --target camsim
  camsim=build-release/camsim
fi

# A display number nobody uses.
display=99
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
camsim_pid=""
cleanup() {
  [ -n "$camsim_pid" ] && kill "$camsim_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":${display}"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user + system, all threads
now_ms() { date +%s%3N; }

echo "camsim window under Xvfb, default size; CPU time of the process over ${measured} s of the running simulation"
for run in $(seq "$runs"); do
  start=$(now_ms)
  "$camsim" >/dev/null 2>&1 &
  camsim_pid=$!
  window=""
  for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --pid "$camsim_pid" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.01
  done
  mapped=$(( $(now_ms) - start ))
  if [ -z "$window" ]; then
    echo "  run $run: no window appeared" >&2
    exit 1
  fi
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
  xdotool windowfocus --sync "$window"
  sleep 0.5
  xdotool key x   # the title waits for any key
  sleep 0.5
  xdotool key 1   # the menu: the simulation
  sleep "$settle"
  before=$(cpu_ticks "$camsim_pid")
  sleep "$measured"
  after=$(cpu_ticks "$camsim_pid")
  [ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/window-$run.png"
  percent=$(awk -v t=$((after - before)) -v hz="$ticks" -v s="$measured" 'BEGIN {printf "%.1f", 100 * t / hz / s}')
  threads=$(ls "/proc/$camsim_pid/task" | wc -l)
  echo "  run $run: ${percent}% of one core (window ${geometry}, ${threads} threads, window mapped ${mapped} ms after start)"
  kill "$camsim_pid"
  wait "$camsim_pid" 2>/dev/null || true
  camsim_pid=""
done
