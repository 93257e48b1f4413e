#!/usr/bin/env bash
# README's worked examples, run as written: every code block whose first line starts with "$ "
# is a session of commands ("$ " lines, continued by a trailing "\") each followed by the output
# it must print (trailing spaces aside). The pictures those commands write into docs/ must be
# the committed ones, and every picture README links to must exist. A translation of README
# shows the same examples: its code blocks are README's, byte for byte and in the same order, and
# its headings stand at README's levels in README's order, so that a new section shows as missing.
# Usage: readme_examples.sh TOOL README WORKDIR [TRANSLATION...]
set -u

tool_dir=$(cd "$(dirname "$1")" && pwd)
source_dir=$(cd "$(dirname "$2")" && pwd)
readme=$source_dir/$(basename "$2")
work=$3
translations=()
for translation in "${@:4}"; do translations+=("$(cd "$(dirname "$translation")" && pwd)/$(basename "$translation")"); done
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
        fail "README shows other output for: $command"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
    fi
}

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
done <"$readme"

[ "$commands" -gt 0 ] || fail "no examples found in $readme"

for picture in docs/*; do
    [ -e "$picture" ] || continue
    cmp -s "$picture" "$source_dir/$picture" || fail "$picture from README's command differs from the committed one"
done
check_links() {
    local link
    for link in $(grep -o '](docs/[^)]*)' "$1" | sed 's/^](//; s/)$//'); do
        [ -e "$source_dir/$link" ] || fail "$(basename "$1") links to $link, which is missing"
    done
}
check_links "$readme"

code_blocks() { awk '/^```/ { inside = !inside; print; next } inside' "$1"; }
headings() { awk '/^```/ { inside = !inside; next } !inside && /^#/' "$1"; }
# Names the first of README's headings that the translation lacks or holds at another level.
compare_headings() {
    local ours theirs i our their
    mapfile -t ours < <(headings "$readme")
    mapfile -t theirs < <(headings "$1")
    for ((i = 0; i < ${#ours[@]} || i < ${#theirs[@]}; i++)); do
        our=${ours[i]-(none)} their=${theirs[i]-(none)}
        [ "${our%% *}" = "${their%% *}" ] && continue
        fail "$(basename "$1"): README's heading $((i + 1)), \"$our\", stands against \"$their\""
        return
    done
}
for translation in "${translations[@]}"; do
    if ! diff <(code_blocks "$readme") <(code_blocks "$translation") >blocks.diff; then
        fail "$(basename "$translation") has other code blocks than $(basename "$readme") (< README, > translation)"
        cat blocks.diff
    fi
    compare_headings "$translation"
    check_links "$translation"
done

if [ "$failures" -ne 0 ]; then
    echo "readme examples: $failures failure(s) in $commands commands"
    exit 1
fi
echo "readme examples: $commands commands passed"
