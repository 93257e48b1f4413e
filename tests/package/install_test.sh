#!/usr/bin/env bash
# make install on a machine without the page's tools: emscripten, Node.js and npm stand in as
# commands that fail and say they were called. From a build tree of its own, into a staging root,
# it must install the programs, leave the page out and say how to add it.
# Usage: install_test.sh SCRATCH_FOLDER JOBS
set -uo pipefail
scratch=$1
jobs=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/package/check.sh"

rm -rf "$scratch"
mkdir -p "$scratch/tools"
for tool in emcc em++ emcmake emmake emconfigure node npm npx; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called.txt"\nexit 127\n' "$tool" "$scratch" >"$scratch/tools/$tool"
    chmod +x "$scratch/tools/$tool"
done

root="$scratch/root"
installs() {
    PATH="$scratch/tools:$PATH" make -C "$source_dir" --no-print-directory install BUILD="$scratch/build" \
        PREFIX=/usr DESTDIR="$root" WITH_PAGE= JOBS="$jobs" >"$scratch/install.txt" 2>&1 ||
        { tail -n 20 "$scratch/install.txt"; return 1; }
}
check "make install without the page's tools succeeds" installs
calls_none() { [ ! -e "$scratch/called.txt" ] || { cat "$scratch/called.txt"; return 1; }; }
check "make install calls none of emscripten, Node.js and npm" calls_none

version=$(sed -n '/^project/s/.* VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
programs() {
    local program
    for program in camsim camsim-replay camsim-classset; do
        [ "$(env -u DISPLAY "$root/usr/bin/$program" --version 2>&1)" = "$program $version" ] ||
            { echo "$program --version: $(env -u DISPLAY "$root/usr/bin/$program" --version 2>&1)"; return 1; }
    done
    [ -f "$root/usr/share/locale/ru/LC_MESSAGES/camsim.mo" ] || { echo "no Russian catalogue"; return 1; }
    [ -f "$root/usr/share/man/man1/camsim.1.gz" ] || { echo "no manual page"; return 1; }
}
check "the programs, their messages and manual pages are installed, and run" programs
check "the page in one file is left out" test ! -e "$root/usr/share/camsim/camsim.html"

# The hint names the command that adds the page; the document on installing gives that command.
hint=$(grep -F 'the page in one file is not built' "$scratch/install.txt")
command=$(grep -oE 'make install WITH_PAGE=1$' <<<"$hint")
hinted() { [ -n "$command" ] || { cat "$scratch/install.txt"; return 1; }; }
check "make install says that the page is left out and how to add it" hinted
documented() {
    local document
    for document in docs/installing-and-packaging.md docs/installing-and-packaging.ru.md; do
        grep -qE "^$command +#" "$source_dir/$document" || { echo "$document lacks \"$command\""; return 1; }
    done
}
check "the documents give the hint's command" documented

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
