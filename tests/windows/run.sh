#!/usr/bin/env bash
# The Windows build under wine64: the unit tests; camsim-replay's end-to-end cases; its output
# files (outputs.sh); its outputs against the Linux build's, byte for byte, over SCENARIOS scenarios (same_numbers.sh); camsim.exe's
# window on Xvfb, its title and a frame of the simulation against camsim-replay's pictures; and
# the zip unpacked into a folder with a Cyrillic name and run from there.
# Usage: run.sh WINDOWS_BUILD LINUX_REPLAY ZIP WORKDIR [SCENARIOS]
set -uo pipefail
build=$(cd "$1" && pwd) linux=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") zip=$(cd "$(dirname "$3")" && pwd)/$(basename "$3") work=$4 scenarios=${5:-30}
here=$(cd "$(dirname "$0")" && pwd)
wine=$here/wine.sh
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
work=$(pwd)
# One wine prefix for the build's runs, made on the first (some 700 MB, kept beside the build).
export CAMSIM_WINE_PREFIX=${CAMSIM_WINE_PREFIX:-$build/wine}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
bounded() { timeout -k 2 "$@"; }

# wine's desktop process, started with the first program, serves every later one: the display is
# there from the first.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>display.txt 2>xvfb.log &
xvfb_pid=$!
camsim_pid=""
cleanup() {
    [ -n "$camsim_pid" ] && kill "$camsim_pid" 2>/dev/null
    WINEPREFIX=$CAMSIM_WINE_PREFIX /usr/lib/wine/wineserver64 -k 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s display.txt ] && break
    sleep 0.1
done
export DISPLAY=":$(head -1 display.txt)"

# wine's first start makes its prefix. A start after it, with wine's server not yet running, is
# the one a user waits for.
WINEPREFIX=$CAMSIM_WINE_PREFIX /usr/lib/wine/wineserver64 -k 2>/dev/null
bounded 120 "$wine" "$build/camsim-replay.exe" --version >/dev/null 2>&1
WINEPREFIX=$CAMSIM_WINE_PREFIX /usr/lib/wine/wineserver64 -k -w 2>/dev/null
start=$(date +%s%N)
version=$(bounded 30 "$wine" "$build/camsim-replay.exe" --version)
echo "camsim-replay.exe --version under wine, its server started anew: $(( ($(date +%s%N) - start) / 1000000 )) ms: $version"
[ "$version" = "$("$linux" --version)" ] || fail "--version says \"$version\""

# --- the unit tests ---------------------------------------------------------------------
if bounded 300 "$wine" "$build/camsim_tests.exe" --gtest_brief=1 >unit.txt 2>&1; then
    echo "unit tests: $(grep -o '[0-9]* tests from [0-9]* test suites ran' unit.txt), all passed"
else
    fail "unit tests under wine: $(grep -E 'FAILED|tests ran' unit.txt | head -20)"
fi

# --- camsim-replay's end-to-end cases, through a command that runs the .exe -----------------
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$build/camsim-replay.exe" >camsim-replay
chmod +x camsim-replay
# The cases of pages, keys and numbers; those of descriptors, signals, mounts and links are the
# Linux file system's.
for case in pages english first_frame trace edits repeat; do
    if ! bounded 300 bash "$here/../e2e/replay_cases.sh" "$work/camsim-replay" "$work/e2e/$case" "$case" >"e2e-$case.txt" 2>&1; then
        fail "the replay case $case: $(grep FAIL "e2e-$case.txt" | head -5)"
    fi
done

# --- its outputs as Windows files: replaced whole, refused as on Linux ---------------------
bounded 300 "$here/outputs.sh" "$wine $build/camsim-replay.exe" "$linux" "$work/outputs" >outputs.txt 2>&1 ||
    fail "camsim-replay.exe's outputs: $(grep FAIL outputs.txt | head -10)"

# --- the same bytes as the Linux build ------------------------------------------------
bounded 1200 "$here/same_numbers.sh" "$linux" "$wine $build/camsim-replay.exe" "$work/numbers" "$scenarios" >numbers.txt 2>&1 ||
    fail "the outputs differ from the Linux build's: $(grep FAIL numbers.txt | head -10)"
grep -v '^FAIL' numbers.txt

# --- camsim.exe's window ----------------------------------------------------------------
# The screenshot brought back to 640 × 350 against camsim-replay's page: a root mean square
# error of about 0.03 for the same screen, above 0.1 for another.
looks_like() {
    local image=$1
    shift
    "$linux" "$@" --png "replay-$image" 2>/dev/null || return 1
    convert "$image" -resize '640x350!' "small-$image"
    local error
    error=$(compare -metric RMSE "small-$image" "replay-$image" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    echo "$image: $error"
    awk -v e="$error" 'BEGIN { exit !(e < 0.06) }'
}

# From a start of wine's server, as a double click finds it.
WINEPREFIX=$CAMSIM_WINE_PREFIX /usr/lib/wine/wineserver64 -k -w 2>/dev/null
start=$(date +%s%N)
CAMSIM_RENDERER=software "$wine" "$build/camsim.exe" >camsim.out 2>camsim.err &
camsim_pid=$!
window=""
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "РАСЧЕТ КУЛАЧКА" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "no camsim.exe window: $(tail -5 camsim.err)"
else
    echo "camsim.exe's window under wine after $(( ($(date +%s%N) - start) / 1000000 )) ms"
    sleep 1
    # The window's inside (wine draws no frame without a window manager); the keys sent to it.
    import -window "$window" title.png
    looks_like title.png --keys "" || fail "camsim.exe's title does not look as camsim-replay draws it"
    xdotool key --window "$window" x 2>/dev/null
    sleep 1
    xdotool key --window "$window" 1 2>/dev/null
    sleep 3
    # A frame of the simulation: the turning parts are small beside the windows, the texts and
    # the axes, which must be where camsim-replay draws them.
    import -window "$window" frame.png
    looks_like frame.png --keys "x 1" --frames 100 || fail "camsim.exe's simulation does not look as camsim-replay draws it"
    xdotool key --window "$window" q 2>/dev/null
    for _ in $(seq 100); do kill -0 "$camsim_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$camsim_pid" 2>/dev/null && fail "\"q\" did not end camsim.exe"
fi

# --- the zip, unpacked into a folder with a Cyrillic name -----------------------------
folder="$work/Кулачок для проверки"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder" || fail "the zip does not unpack"
program=$(find "$folder" -name camsim-replay.exe | head -1)
[ -f "$(dirname "$program")/camsim.exe" ] || fail "the zip holds no camsim.exe"
cd "$(dirname "$program")" || exit 1
links=$("$here/../package/links_resolve.sh" "$PWD") || fail "links of the unpacked zip's documents lead nowhere: $links"
"$linux" --keys "x 1 30:5" --frames 120 --png linux.png --text linux.txt --plot linux.svg
bounded 60 "$wine" ./camsim-replay.exe --keys "x 1 30:5" --frames 120 --png "картинка.png" --text "текст.txt" \
    --plot "график.svg" 2>zip.err || fail "camsim-replay.exe in the Cyrillic folder: $(cat zip.err)"
for pair in "картинка.png linux.png" "текст.txt linux.txt" "график.svg linux.svg"; do
    set -- $pair
    cmp -s "$1" "$2" || fail "$1 from the unpacked zip differs from the Linux build's $2"
done
[ -s zip.err ] && fail "camsim-replay.exe in the Cyrillic folder said: $(cat zip.err)"
# The messages from the catalogue beside the program: Russian as the Linux build says them
# where this machine has the Russian locale, in Cyrillic letters at least where it has not.
help=$(LC_MESSAGES=ru_RU.UTF-8 LANGUAGE= bounded 30 "$wine" ./camsim-replay.exe --help | head -3)
russian=$(LC_ALL=ru_RU.UTF-8 LANGUAGE= "$linux" --help 2>/dev/null | head -3)
if [ "$russian" != "$(LC_ALL=C LANGUAGE= "$linux" --help | head -3)" ]; then
    [ "$help" = "$russian" ] || fail "the Russian help from the unpacked zip: $help"
else
    echo "$help" | LC_ALL=C grep -q $'\xd0' || fail "the help from the unpacked zip under LC_MESSAGES=ru_RU.UTF-8 is not Russian: $help"
fi
cd "$work" || exit 1

echo "windows: $failures failures"
[ "$failures" -eq 0 ]
