#!/usr/bin/env bash
# make install on a machine without the page's tools: emscripten, Node.js and npm stand in as
# commands that fail and say they were called. From a build tree of its own, into a staging root,
# it must install the programs, leave the page out and say how to add it.
# Usage: install_test.sh SCRATCH_FOLDER JOBS
set -uo pipefail
scratch=$1
jobs=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
passed=0
failed=0
result() {  # result DESCRIPTION STATUS [DETAILS]
    if [ "$2" -eq 0 ]; then
        echo "ok - $1"
        passed=$((passed + 1))
    else
        echo "not ok - $1"
        [ -n "${3:-}" ] && sed 's/^/    /' <<<"$3"
        failed=$((failed + 1))
    fi
}

rm -rf "$scratch"
mkdir -p "$scratch/tools"
for tool in emcc em++ emcmake emmake emconfigure node npm npx; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called.txt"\nexit 127\n' "$tool" "$scratch" >"$scratch/tools/$tool"
    chmod +x "$scratch/tools/$tool"
done

root="$scratch/root"
PATH="$scratch/tools:$PATH" make -C "$source_dir" --no-print-directory install BUILD="$scratch/build" \
    PREFIX=/usr DESTDIR="$root" WITH_PAGE= JOBS="$jobs" >"$scratch/install.txt" 2>&1
status=$?
result "make install without the page's tools succeeds" "$status" "$(tail -n 20 "$scratch/install.txt")"
result "make install calls none of emscripten, Node.js and npm" "$([ ! -e "$scratch/called.txt" ]; echo $?)" \
    "$(cat "$scratch/called.txt" 2>/dev/null)"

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
out=$(programs)
result "the programs, their messages and manual pages are installed, and run" $? "$out"
result "the page in one file is left out" "$([ ! -e "$root/usr/share/camsim/camsim.html" ]; echo $?)"

# The hint names the command that adds the page; the document on installing gives that command.
hint=$(grep -F 'the page in one file is not built' "$scratch/install.txt")
command=$(grep -oE 'make install WITH_PAGE=1$' <<<"$hint")
result "make install says that the page is left out and how to add it" "$([ -n "$command" ]; echo $?)" \
    "$(cat "$scratch/install.txt")"
documented() {
    local document
    for document in docs/installing-and-packaging.md docs/installing-and-packaging.ru.md; do
        grep -qE "^$command +#" "$source_dir/$document" || { echo "$document lacks \"$command\""; return 1; }
    done
}
out=$(documented)
result "the documents give the hint's command" $? "$out"

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
