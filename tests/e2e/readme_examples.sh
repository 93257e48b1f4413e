#!/usr/bin/env bash
# The documents' worked examples, run as written: every code block whose first line starts with
# "$ " is a session of commands ("$ " lines, continued by a trailing "\") each followed by the
# output it must print (trailing spaces aside), run from the repository's folder as a reader runs
# them. The pictures those commands write into docs/ must be the committed ones, and every file a
# document links to must exist. Each document's Russian translation, NAME.ru.md beside NAME.md,
# shows the same examples: its code blocks are the English one's, byte for byte and in the same
# order, and its headings stand at the same levels in the same order, so that a new section
# shows as missing.
# Usage: readme_examples.sh TOOL WORKDIR DOCUMENT...   (DOCUMENT as a path in the repository)
set -u

tool_dir=$(cd "$(dirname "$1")" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$2
documents=("${@:3}")
rm -rf "$work" && mkdir -p "$work/docs" && cd "$work" || exit 1
# The examples call the tool as build/camsim-replay.
ln -s "$tool_dir" build

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

commands=0
# Runs one command and compares what it printed with the README's lines.
check() {
    local command=$1 expected=$2
    commands=$((commands + 1))
    local actual status
    actual=$(bash -c "$command" 2>stderr.txt | sed 's/[[:space:]]*$//')
    status=${PIPESTATUS[0]}
    [ "$status" -eq 0 ] || fail "status $status for: $command ($(cat stderr.txt))"
    [ -s stderr.txt ] && fail "messages from: $command: $(cat stderr.txt)"
    if [ "$actual" != "$(printf '%s' "$expected" | sed 's/[[:space:]]*$//')" ]; then
        fail "$document shows other output for: $command"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
    fi
}

run_examples() {
in_block=0 session=0 command="" expected="" has_output=0 continued=0
while IFS= read -r line; do
    if [[ $line == '```'* ]]; then
        if [ "$in_block" -eq 1 ] && [ -n "$command" ]; then check "$command" "$expected"; fi
        in_block=$((1 - in_block)) session=0 command="" expected="" continued=0
        first=1
        continue
    fi
    [ "$in_block" -eq 1 ] || continue
    if [ "${first:-0}" -eq 1 ]; then
        first=0
        [[ $line == '$ '* ]] && session=1
    fi
    [ "$session" -eq 1 ] || continue
    if [ "$continued" -eq 1 ]; then
        command="$command ${line%\\}"
        [[ $line == *\\ ]] || continued=0
    elif [[ $line == '$ '* ]]; then
        [ -n "$command" ] && check "$command" "$expected"
        command=${line#\$ }
        command=${command%\\}
        expected="" has_output=0
        [[ $line == *\\ ]] && continued=1
    elif [ "$has_output" -eq 0 ]; then
        expected=$line has_output=1
    else
        expected="$expected"$'\n'"$line"
    fi
done <"$source_dir/$document"
}
for document in "${documents[@]}"; do run_examples; done
[ "$commands" -gt 0 ] || fail "no examples found in ${documents[*]}"

for picture in docs/*; do
    [ -e "$picture" ] || continue
    cmp -s "$picture" "$source_dir/$picture" || fail "$picture from the documents' command differs from the committed one"
done
# Links to files, from the document's own folder; addresses and anchors aside.
check_links() {
    local link folder
    folder=$(dirname "$source_dir/$1")
    for link in $(grep -o '](\([^)#:]*\)[)#]' "$source_dir/$1" | sed 's/^](//; s/[)#]$//'); do
        [ -e "$folder/$link" ] || fail "$1 links to $link, which is missing"
    done
}

code_blocks() { awk '/^```/ { inside = !inside; print; next } inside' "$1"; }
headings() { awk '/^```/ { inside = !inside; next } !inside && /^#/' "$1"; }
# Names the first of the English headings that the translation lacks or holds at another level.
compare_headings() {
    local ours theirs i our their
    mapfile -t ours < <(headings "$source_dir/$1")
    mapfile -t theirs < <(headings "$source_dir/$2")
    for ((i = 0; i < ${#ours[@]} || i < ${#theirs[@]}; i++)); do
        our=${ours[i]-(none)} their=${theirs[i]-(none)}
        [ "${our%% *}" = "${their%% *}" ] && continue
        fail "$2: $1's heading $((i + 1)), \"$our\", stands against \"$their\""
        return
    done
}
for document in "${documents[@]}"; do
    check_links "$document"
    translation=${document%.md}.ru.md
    [ -f "$source_dir/$translation" ] || { fail "$document has no Russian translation $translation"; continue; }
    if ! diff <(code_blocks "$source_dir/$document") <(code_blocks "$source_dir/$translation") >blocks.diff; then
        fail "$translation has other code blocks than $document (< English, > translation)"
        cat blocks.diff
    fi
    compare_headings "$document" "$translation"
    check_links "$translation"
done

if [ "$failures" -ne 0 ]; then
    echo "documents' examples: $failures failure(s) in $commands commands"
    exit 1
fi
echo "documents' examples: $commands commands passed"
