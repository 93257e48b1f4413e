#!/usr/bin/env bash
# The browser archive as a web server's owner gets it: one folder camsim-web-VERSION/ holding
# the page and the program that it loads, and none of the build folders behind them; beside it,
# the page in one file, camsim-VERSION.html, for a teacher without a server.
# Usage: web_dist_test.sh ARCHIVE.tar.gz VERSION
set -uo pipefail
archive=$1
version=$2
top="camsim-web-$version"
single="camsim-$version.html"
members=$(tar -tzf "$archive") || { echo "web-dist: cannot list $archive"; exit 1; }
failed=0
for file in index.html page.js camsim.js camsim.wasm; do
    grep -qx "$top/$file" <<<"$members" || { echo "not ok - $top/$file is missing"; failed=$((failed + 1)); }
done
grep -qx "$single" <<<"$members" || { echo "not ok - $single is missing beside $top/"; failed=$((failed + 1)); }
outside=$(grep -v "^$top/" <<<"$members" | grep -vx "$top" | grep -vx "$single")
[ -z "$outside" ] || { echo "not ok - members outside $top/:"; echo "$outside"; failed=$((failed + 1)); }
builds=$(grep -E "^$top/(native|wasm)(/|$)" <<<"$members")
[ -z "$builds" ] || { echo "not ok - build folders packed:"; echo "$builds"; failed=$((failed + 1)); }
echo "web-dist: $((4 + 3 - failed)) passed, $failed failed ($(wc -l <<<"$members") members)"
[ "$failed" -eq 0 ]
