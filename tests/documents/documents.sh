#!/usr/bin/env bash
# The documents against what they describe, each in both languages: the install lists of
# docs/installing-and-packaging against scripts/install-deps.sh and scripts/install-web-deps.sh,
# the build folders of docs/development against the Makefile's, and camsim-replay's usage line,
# options and screen languages in docs/lab-bench and the manual pages against the program's own --help. (The run-time
# libraries are held to the package's Depends by the package test, which has the package.)
# Usage: documents.sh SOURCE-DIR CAMSIM-REPLAY
set -uo pipefail
export LC_ALL=C.UTF-8
source=$1 replay=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# same WHAT EXPECTED ACTUAL: the two word lists hold the same words, in any order.
same() {
    local expected actual
    expected=$(tr ' ' '\n' <<<"$2" | grep . | sort -u)
    actual=$(tr ' ' '\n' <<<"$3" | grep . | sort -u)
    [ "$expected" = "$actual" ] ||
        fail "$1: missing [$(comm -23 <(echo "$expected") <(echo "$actual") | xargs)]," \
            "not to be there [$(comm -13 <(echo "$expected") <(echo "$actual") | xargs)]"
}
# The backticked words of the table row that begins with the cell.
row_words() { grep -m1 "^| $2 |" "$1" | cut -d'|' -f3 | grep -o '`[^`]*`' | tr -d '`' | xargs; }

# The packages the scripts install, by command.
eval "$(perl -0ne 'print "$1\n" while /^((?:run|install|deb|test)_packages=\([^)]*\))/mg' "$source/scripts/install-deps.sh")"
web_packages=$(grep -oE 'packages\+?=\([a-z0-9.+ -]+\)' "$source/scripts/install-web-deps.sh" | sed 's/.*(//; s/)//' | xargs)
# shellcheck disable=SC2154
for readme in docs/installing-and-packaging.md docs/installing-and-packaging.ru.md; do
    same "$readme: make run's packages" "${run_packages[*]}" "$(row_words "$source/$readme" '`make run`')"
    same "$readme: make install's packages" "${install_packages[*]}" "$(row_words "$source/$readme" '`make install`')"
    same "$readme: make package's packages" "${deb_packages[*]}" "$(row_words "$source/$readme" '`make package`')"
    # The sanitizer runtime's name depends on the installed clang: README writes it with N.
    same "$readme: make test's packages" "${test_packages[*]} $web_packages libclang-rt-N-dev" \
        "$(row_words "$source/$readme" '`make test`' | tr ' ' '\n' | grep -vx 'clang N' | xargs)"
    grep -A4 '^| `make test`' "$source/$readme" | grep -q 'sudo' ||
        fail "$readme does not say that the commands install through sudo"
done

# The folders make test builds besides build/, as the table of the sanitizer and fuzz builds lists them.
trees=$(make -s -C "$source" --no-print-directory test-trees)
for readme in docs/development.md docs/development.ru.md; do
    listed=$(grep -E '^\| `build-' "$source/$readme" | cut -d'|' -f2 | grep -oE 'build-[A-Za-z0-9-]+/' | sed 's,/$,,' | xargs)
    same "$readme: the build folders of make test" "$trees" "$listed"
done

# camsim-replay's usage line and options: the program's --help, and its options in both
# languages' tables of docs/lab-bench and in both manual pages' synopses and option lists.
# (The Russian document shares the English one's code blocks, the usage among them.)
usage=$(env -i LANG=C "$replay" --help | head -1 | sed 's/^Usage: *//')
lab_bench=(docs/lab-bench.md docs/lab-bench.ru.md)
for readme in "${lab_bench[@]}"; do
    grep -qxF -- "$usage" "$source/$readme" || fail "$readme lacks the usage line \"$usage\""
done
options=$("$replay" --help | grep -oE '^  (-h, )?--[a-z-]+' | grep -oE -- '--[a-z-]+' | xargs)
for readme in "${lab_bench[@]}"; do
    same "$readme: camsim-replay's options" "$options" \
        "$(grep -oE '^\| `-[^` ]+' "$source/$readme" | sed 's/^| `//; s/^-h$/--help/' | xargs)"
done
for page in packaging/camsim-replay.1 packaging/ru/camsim-replay.1; do
    same "$page: the options described" "$options" \
        "$(awk '/^\.TP/ { getline; print }' "$source/$page" | grep -oE '^\.[A-Z]+ \\-\\?-?[a-z\\-]+' |
            sed 's/^\.[A-Z]* //; s/\\//g; s/^-h$/--help/' | xargs)"
    same "$page: the options of the synopsis" "$options" \
        "$(sed -n '/^\.SH/{n;}; /^\.RB \[ \\-\\-/p; /^\.BR \\-h | \\-\\-help/p' "$source/$page" |
            grep -oE '\\-\\-[a-z\\-]+|^\.BR \\-h' | sed 's/\\//g; s/^\.BR -h$//' | sort -u | xargs)"
done

# The key script's names: the program's (NAMED_KEYS, as camsim-replay --help lists them) and
# those of docs/lab-bench's key table and of both manual pages' --keys. "f1 … f12" is a range.
expand_range() {
    local previous="" word i
    for word in $(cat); do
        if [ "$word" = "…" ] || [ "$word" = "..." ]; then word=range; fi
        if [ "$previous" = range ]; then
            for ((i = ${last#f} + 1; i < ${word#f}; i++)); do echo "f$i"; done
        fi
        [ "$word" = range ] || { echo "$word"; last=$word; }
        previous=$word
    done
}
program_keys=$(env -i LANG=C "$replay" --help | awk '/^  --keys/ { on = 1 } on && /^  --/ && !/^  --keys/ { exit } on' |
    tr '\n' ' ' | sed 's/.*(in any case)//' | tr ',' ' ' | expand_range | xargs)
[ -n "$program_keys" ] || fail "camsim-replay --help names no keys"
for readme in "${lab_bench[@]}"; do
    same "$readme: the key names of the key table" "$program_keys" \
        "$(awk '/^\| (Key name|Имя клавиши) \|/ { on = 1; next } on && !/^\|/ { exit } on' "$source/$readme" |
            cut -d'|' -f2,4 | sed 's/[|,]/ /g; s/`\([^`]*\)`/ \1 /g' | tr ' ' '\n' | grep -E '^([a-z]+[0-9]*|…)$' |
            grep -vE '^(a|its|character|символ|байт|byte)$' | expand_range | xargs)"
done
for page in packaging/camsim-replay.1 packaging/ru/camsim-replay.1; do
    same "$page: the key names of --keys" "$program_keys" \
        "$(awk '/^\.BI \\-\\-keys/ { on = 1; next } on && /^\.TP/ { exit } on' "$source/$page" |
            sed -n 's/^\.BR* \([a-z0-9]*\)\( ,\)*$/\1/p; s/^\\&\.\.\.$/…/p' | expand_range | xargs)"
done

# The figure's styles, as its own caption names them (the estimates' dots, the exact values'
# lines): the manual pages' --plot and docs/lab-bench's description of it say the same, and no dashes.
caption_en=$(msgcat --no-wrap "$source/po/camsim.pot" | grep -o 'estimated once a degree ([a-z]*), exact ([a-z]*)')
caption_ru=$(msgcat --no-wrap "$source/po/ru.po" | grep -o 'оценка раз в градус ([^)]*), точное значение ([^)]*)')
styles() { sed 's/[^(]*(\([^)]*\))[^(]*(\([^)]*\)).*/\1 \2/' <<<"$1"; }
read -r dots_en lines_en <<<"$(styles "$caption_en")"
read -r dots_ru lines_ru <<<"$(styles "$caption_ru")"
[ -n "$dots_en" ] && [ -n "$lines_ru" ] || fail "the figure's caption names no styles: \"$caption_en\", \"$caption_ru\""
plot_entry() { awk '/^\.BI \\-\\-plot/ { on = 1; next } on && /^\.TP/ { exit } on' "$1" | tr '\n' ' '; }
lab_plot() { grep -A4 -E '^(The figure of `--plot`|График `--plot`)' "$1" | tr '\n' ' '; }
for row in "packaging/camsim-replay.1|plot_entry|${dots_en}|${lines_en}" "packaging/ru/camsim-replay.1|plot_entry|${dots_ru%?}|${lines_ru%?}" \
    "docs/lab-bench.md|lab_plot|${dots_en}|${lines_en}" "docs/lab-bench.ru.md|lab_plot|${dots_ru%?}|${lines_ru%?}"; do
    IFS='|' read -r document reader dots lines <<<"$row"
    text=$("$reader" "$source/$document")
    [ -n "$text" ] || { fail "$document: no description of --plot found"; continue; }
    grep -qi -- "$dots" <<<"$text" || fail "$document: --plot's estimates are not said to be $dots: $text"
    grep -qi -- "$lines" <<<"$text" || fail "$document: --plot's exact values are not said to be $lines: $text"
    ! grep -qiE -- 'dash|штрих|пунктир' <<<"$text" || fail "$document: --plot is said to draw dashes: $text"
done

# docs/development's command that starts a catalogue, run as written for a language: it writes
# po/LANG.po, where the build takes the catalogues from.
msginit_line=$(grep -o '`msginit [^`]*`' "$source/docs/development.md" | tr -d '`')
for document in docs/development.md docs/development.ru.md; do
    grep -qF -- "\`$msginit_line\`" "$source/$document" || fail "$document lacks the command \"$msginit_line\""
done
work=$(mktemp -d)
mkdir "$work/po" && cp "$source/po/camsim.pot" "$work/po/"
(cd "$work" && eval "${msginit_line//LANG/de}" </dev/null >/dev/null 2>&1)
[ -f "$work/po/de.po" ] || fail "\"$msginit_line\" for de does not write po/de.po: $(ls "$work" "$work/po" | xargs)"
rm -rf "$work"


# The languages of the screens as --help lists them for --lang, in both languages' tables of docs/lab-bench, in the
# manual pages of camsim-replay and camsim-classset (synopses and option lists) and in the class
# set's documents.
languages=$(env -i LANG=C "$replay" --help | grep -oE '^  --lang [^ ]+' | sed 's/.* //')
for readme in "${lab_bench[@]}"; do
    listed=$(grep -oE '^\| `--lang [^`]+`' "$source/$readme" | sed 's/^| `--lang //; s/`$//; s/\\|/|/g')
    [ "$listed" = "$languages" ] || fail "$readme: --lang $listed, not $languages as --help lists them"
done
for page in packaging/camsim-replay.1 packaging/ru/camsim-replay.1; do
    described=$(grep -E '^\.BR \\-\\-lang " " ' "$source/$page" | sed 's/^\.BR \\-\\-lang " " //; s/ | /|/g')
    [ "$described" = "$languages" ] || fail "$page: --lang $described, not $languages as --help lists them"
done
for page in packaging/camsim-replay.1 packaging/ru/camsim-replay.1 packaging/camsim-classset.1 packaging/ru/camsim-classset.1; do
    synopsis=$(grep -A1 -E '^\.RB \[ \\-\\-lang$' "$source/$page" | sed -n 2p | sed 's/^\.BR //; s/ ]$//; s/ | /|/g')
    [ "$synopsis" = "$languages" ] || fail "$page's synopsis: --lang $synopsis, not $languages as --help lists them"
done
# camsim-classset's --lang takes the same languages, in its manual pages and its documents.
for page in packaging/camsim-classset.1 packaging/ru/camsim-classset.1; do
    described=$(grep -E '^\.BR \\-\\-lang " ' "$source/$page" | sed 's/^\.BR \\-\\-lang " //; s/"$//')
    [ "$described" = "$languages" ] || fail "$page: --lang $described, not $languages as --help lists them"
done
for document in docs/class-set.md docs/class-set.ru.md; do
    listed=$(grep -oE '`--lang [^`]+`' "$source/$document" | sed 's/^`--lang //; s/`$//')
    [ "$listed" = "$languages" ] || fail "$document: --lang $listed, not $languages as --help lists them"
done

# The settable names as --help lists them for --set, in both languages' option tables of docs/lab-bench and in the
# four manual pages.
settable=$(env -i LANG=C "$replay" --help | tr '\n' ' ' | grep -oE 'start value of one of [A-Za-z, ]+' |
    sed 's/^start value of one of //; s/,/ /g' | xargs)
same "docs/lab-bench.md: the names of --set" "$settable" "$(row_words "$source/docs/lab-bench.md" '`--set NAME=VALUE`')"
same "docs/lab-bench.ru.md: the names of --set" "$settable" "$(row_words "$source/docs/lab-bench.ru.md" '`--set ИМЯ=ЗНАЧЕНИЕ`')"
for page in packaging/camsim-replay.1 packaging/ru/camsim-replay.1; do
    same "$page: the names of --set" "$settable" \
        "$(awk '/^\.BI \\-\\-set / { on = 1; next } on && /^\.TP/ { exit } on' "$source/$page" |
            grep -oE '^\.BR? [A-Za-z]+' | cut -d' ' -f2 | xargs)"
done
# camsim's page names them in bold between quoted commas, from AlphaP's line to the one that ends
# the sentence.
for page in packaging/camsim.1 packaging/ru/camsim.1; do
    same "$page: the names of --set" "$settable" \
        "$(awk '/^\.BR AlphaP / { on = 1 } on { print } on && /;$/ { exit }' "$source/$page" |
            sed 's/"[^"]*"/ /g; s/^\.BR//; s/;$//' | xargs)"
done

[ "$failures" = 0 ] || exit 1
echo "documents match the programs: passed"
