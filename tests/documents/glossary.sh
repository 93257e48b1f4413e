#!/usr/bin/env bash
# The words of docs/glossary.md: none of the names it says not to use stands in the programs'
# messages (English msgids, Russian msgstrs), the manual pages, the desktop entry, the manifest,
# the page's texts, the READMEs or the documents of docs/, each language in its own texts. A name
# is looked for as whole words, as written, across the line breaks of a message.
# Usage: glossary.sh SOURCE-DIR WORKDIR
set -uo pipefail
export LC_ALL=C.UTF-8
source=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The messages one string each, as the programs print them: MSGID or MSGSTR of every entry.
messages() {
    awk -v want="$2" '
        /^(msgid|msgstr) / { flush(); kind = $1; sub(/^[a-z]+ /, "") }
        /^"/ { text = text substr($0, 2, length($0) - 2); next }
        /^$/ || /^#/ { flush() }
        END { flush() }
        function flush() { if (kind == want && text != "") { gsub(/\\n/, " ", text); print text } kind = ""; text = "" }
    ' "$1"
}
messages "$source/po/camsim.pot" msgid >"$work/messages.en"
messages "$source/po/ru.po" msgstr >"$work/messages.ru"
grep -v '^[A-Za-z]*\[ru\]=' "$source/packaging/camsim.desktop" >"$work/desktop.en"
grep '^[A-Za-z]*\[ru\]=' "$source/packaging/camsim.desktop" >"$work/desktop.ru"
cd "$source" || exit 1
english=("$work/messages.en" "$work/desktop.en" packaging/*.1 host/web/manifest.webmanifest host/web/language.js
         README.md)
russian=("$work/messages.ru" "$work/desktop.ru" packaging/ru/*.1 host/web/manifest.webmanifest host/web/language.js
         README.ru.md)
for document in docs/*.md; do
    [ "$document" = docs/glossary.md ] && continue
    case $document in
    *.ru.md) russian+=("$document") ;;
    *) english+=("$document") ;;
    esac
done

rows=0
# Each row of the table: | thing | English | not in English | Russian | not in Russian |
while IFS='|' read -r _ thing english_name not_english russian_name not_russian _; do
    rows=$((rows + 1))
    for side in english russian; do
        if [ "$side" = english ]; then forbidden=$not_english name=$english_name files=("${english[@]}")
        else forbidden=$not_russian name=$russian_name files=("${russian[@]}"); fi
        while IFS= read -r variant; do
            [ -n "$variant" ] || continue
            # The message files from the work folder are named by what they hold.
            while IFS= read -r hit; do
                fail "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): \"$variant\", where the glossary's name of$thing is$name"
            done < <(grep -Hnw -F -- "$variant" "${files[@]}" | sed "s,^$work/,,")
        done < <(grep -o '`[^`]*`' <<<"$forbidden" | tr -d '`')
    done
done < <(sed -n '/^| thing |/,$p' "$source/docs/glossary.md" | sed '1,2d' | grep '^|')
[ "$rows" -gt 0 ] || fail "docs/glossary.md has no table of names"

[ "$failures" = 0 ] || exit 1
echo "the glossary's names: passed ($rows names)"
