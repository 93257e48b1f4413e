#!/usr/bin/env bash
# The desktop window's cost: runs camsim under Xvfb, enters the simulation, sizes the window to
# 960 × 720, 1920 × 1080 and 3840 × 2160 in turn and reads the process's own CPU time (all its
# threads) over a stretch of seconds at each size, printed beside the goal for that size.
#
# Usage: scripts/window-cpu.sh [path/to/camsim]   (default: build-release/camsim, built if missing)
# Environment: SECONDS_MEASURED (10), SETTLE_SECONDS (2), RUNS (1), SCREENSHOT_DIR (where to
# leave a screenshot of each run and size; none when empty), RENDERERS (the ways to the window to
# measure, as CAMSIM_RENDERER takes them: "software accelerated"; empty: the program's own choice).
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

# A display number nobody uses, with a screen that holds the largest window.
display=99
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":${display}" -screen 0 3840x2160x24 -nolisten tcp >/dev/null 2>&1 &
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

sizes=(960x720 1920x1080 3840x2160)
goals=(5 7 10)
renderers=${RENDERERS:-}
[ -z "$renderers" ] && renderers=auto
load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "camsim window under Xvfb; CPU time of the process over ${measured} s of the running simulation (load average ${load}, $(nproc) cores)"
for renderer in $renderers; do
  for run in $(seq "$runs"); do
    start=$(now_ms)
    if [ "$renderer" = auto ]; then
      env -u CAMSIM_RENDERER "$camsim" >/dev/null 2>&1 &
    else
      CAMSIM_RENDERER=$renderer "$camsim" >/dev/null 2>&1 &
    fi
    camsim_pid=$!
    window=""
    for _ in $(seq 2000); do   # llvmpipe may take seconds to start under load
      window=$(xdotool search --onlyvisible --pid "$camsim_pid" 2>/dev/null | head -n 1 || true)
      [ -n "$window" ] && break
      sleep 0.01
    done
    mapped=$(( $(now_ms) - start ))
    if [ -z "$window" ]; then
      echo "  run $run: no window appeared" >&2
      exit 1
    fi
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key x   # the title waits for any key
    sleep 0.5
    xdotool key 1   # the menu: the simulation
    for i in "${!sizes[@]}"; do
      size=${sizes[$i]}
      xdotool windowmove "$window" 0 0 windowsize "$window" "${size%x*}" "${size#*x}"
      sleep "$settle"
      geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
      before=$(cpu_ticks "$camsim_pid")
      sleep "$measured"
      after=$(cpu_ticks "$camsim_pid")
      [ -n "$shots" ] && mkdir -p "$shots" && import -window "$window" "$shots/window-$renderer-$run-$size.png"
      percent=$(awk -v t=$((after - before)) -v hz="$ticks" -v s="$measured" 'BEGIN {printf "%.1f", 100 * t / hz / s}')
      verdict=$(awk -v p="$percent" -v g="${goals[$i]}" 'BEGIN {print (p <= g) ? "met" : "missed"}')
      threads=$(ls "/proc/$camsim_pid/task" | wc -l)
      printf '  %-11s run %s, %-9s: %5s %% of one core  (goal <= %s %%: %s; window %s, %s threads, mapped %s ms after start)\n' \
        "$renderer" "$run" "$size" "$percent" "${goals[$i]}" "$verdict" "$geometry" "$threads" "$mapped"
    done
    kill "$camsim_pid"
    wait "$camsim_pid" 2>/dev/null || true
    camsim_pid=""
  done
done
