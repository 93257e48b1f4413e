#!/usr/bin/env bash
# camsim-replay.exe's outputs on Windows: a new file and a replaced one hold the whole output
# and nothing is left beside them; a device is written directly; a folder, a missing folder and
# a read-only file are refused with the Linux build's message, leaving what was there; standard
# output carries the same bytes as a file; one file named twice is refused; Ctrl+C leaves
# nothing.
# Usage: outputs.sh WINDOWS_REPLAY LINUX_REPLAY WORKDIR
#   WINDOWS_REPLAY: a command that runs camsim-replay.exe (tests/windows/wine.sh PROGRAM.exe)
set -u
windows=$1 linux=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
keys=(--keys "x 1" --frames 30)
"$linux" "${keys[@]}" --png expected.png

# Nothing but the outputs in the folder: no aside file stays.
only() {
    local left
    left=$(find . -maxdepth 1 -name '.camsim-replay.*' | head -3)
    [ -z "$left" ] || fail "$1: aside files left: $left"
}

$windows "${keys[@]}" --png new.png 2>err.txt || fail "a new file: $(cat err.txt)"
cmp -s new.png expected.png || fail "a new file differs from the Linux build's picture"
only "a new file"

echo "what was there" >old.png
$windows "${keys[@]}" --png old.png 2>err.txt || fail "a replaced file: $(cat err.txt)"
cmp -s old.png expected.png || fail "a replaced file does not hold the new picture"
only "a replaced file"

$windows "${keys[@]}" --png - >stdout.png 2>err.txt || fail "standard output: $(cat err.txt)"
cmp -s stdout.png expected.png || fail "the picture on standard output differs from the file (binary mode)"

# A device is written as it stands: NUL takes the picture, and no file appears.
$windows "${keys[@]}" --png NUL 2>err.txt || fail "the device NUL: $(cat err.txt)"
[ -z "$(find . -maxdepth 1 -iname 'nul*')" ] || fail "the device NUL: a file was made"
only "the device NUL"

mkdir folder
# The refusals as the Linux build words them, but for the C library's text of the cause.
refused() {
    local what=$1 target=$2
    shift 2
    if $windows "${keys[@]}" --png "$target" 2>err.txt; then
        fail "$what: written"
    elif ! grep -q "^camsim-replay: cannot write $target: " err.txt; then
        fail "$what: the message is \"$(cat err.txt)\""
    fi
}
refused "onto a folder" folder
[ -z "$(ls -A folder)" ] || fail "onto a folder: something was written into it"
refused "into a missing folder" missing/picture.png
[ ! -e missing ] || fail "into a missing folder: the folder was made"
echo "kept" >kept.png
chmod a-w kept.png
# A file of the user's that Windows marks read-only (wine maps the missing write permission so).
refused "a read-only file" kept.png
[ "$(cat kept.png)" = kept ] || fail "a read-only file was changed"
chmod u+w kept.png
only "the refusals"

if $windows "${keys[@]}" --png same.png --text ./same.png 2>err.txt; then
    fail "one file named twice was written"
else
    grep -q "same.png" err.txt || fail "one file named twice: the message is \"$(cat err.txt)\""
fi
[ ! -e same.png ] || fail "one file named twice: it was written"

# Ctrl+C (wine gives the console program SIGINT as Ctrl+C) while a long output is written: the
# program ends, and neither the output nor its aside file is there.
$windows --keys "x 1" --frames 1000000 --gif long.gif 2>err.txt &
runner=$!
for _ in $(seq 100); do
    [ -n "$(find . -maxdepth 1 -name '.camsim-replay.*' -size +100k)" ] && break
    sleep 0.1
done
program=$(pgrep -f "camsim-replay.exe --keys x 1 --frames 1000000" | head -1)
if [ -z "$program" ]; then
    fail "Ctrl+C: no program to interrupt"
else
    kill -INT "$program"
    for _ in $(seq 100); do kill -0 "$runner" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$runner" 2>/dev/null && { fail "Ctrl+C did not end the program"; kill "$program"; }
    [ ! -e long.gif ] || fail "Ctrl+C left the output"
    only "Ctrl+C"
fi
wait 2>/dev/null

echo "outputs: $failures failures"
[ "$failures" -eq 0 ]
