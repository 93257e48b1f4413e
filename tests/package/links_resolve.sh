#!/usr/bin/env bash
# Every link of a document under FOLDER to a file ([text](path), ![picture](path), a #part after
# it) leads to a file under FOLDER: the documents are read where they were installed or unpacked.
# Prints each broken link as DOCUMENT: TARGET; fails on one, or when no document links anywhere.
# Usage: links_resolve.sh FOLDER
set -uo pipefail
folder=$1
links=0 broken=0
while IFS= read -r document; do
    while IFS= read -r target; do
        target=${target%% *}
        path=${target%%#*}
        case $path in '' | *:*) continue ;; esac  # a part of the same document, or a web address
        links=$((links + 1))
        [ -f "$(dirname "$document")/$path" ] || { echo "${document#"$folder"/}: $target"; broken=1; }
    done < <(grep -oE '\]\([^)]+\)' "$document" | sed 's/^](//; s/)$//')
done < <(find "$folder" -name '*.md')
[ "$links" -gt 0 ] || { echo "no link found in any document"; exit 1; }
[ "$broken" -eq 0 ]
