#!/usr/bin/env bash
# The documents against what they describe: README's install lists (both languages) against
# scripts/install-deps.sh and scripts/install-web-deps.sh, README's build folders against the
# Makefile's, and camsim-replay's usage line, options and screen languages in READMEs and manual
# pages against the program's own --help. (The run-time libraries are held to the package's Depends by the package
# test, which has the package.)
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
eval "$(perl -0ne 'print "$1\n" while /^((?:run|test)_packages=\([^)]*\))/mg' "$source/scripts/install-deps.sh")"
web_packages=$(grep -oE 'packages\+?=\([a-z0-9.+ -]+\)' "$source/scripts/install-web-deps.sh" | sed 's/.*(//; s/)//' | xargs)
# shellcheck disable=SC2154
for readme in README.md README.ru.md; do
    same "$readme: make run's packages" "${run_packages[*]}" "$(row_words "$source/$readme" '`make run`')"
    # The sanitizer runtime's name depends on the installed clang: README writes it with N.
    same "$readme: make test's packages" "${test_packages[*]} $web_packages libclang-rt-N-dev" \
        "$(row_words "$source/$readme" '`make test`' | tr ' ' '\n' | grep -vx 'clang N' | xargs)"
    grep -A4 '^| `make test`' "$source/$readme" | grep -q 'sudo' ||
        fail "$readme does not say that the commands install through sudo"
done

# The folders make test builds besides build/, as the table of the sanitizer and fuzz builds lists them.
trees=$(make -s -C "$source" --no-print-directory test-trees)
for readme in README.md README.ru.md; do
    listed=$(grep -E '^\| `build-' "$source/$readme" | cut -d'|' -f2 | grep -oE 'build-[A-Za-z0-9-]+/' | sed 's,/$,,' | xargs)
    same "$readme: the build folders of make test" "$trees" "$listed"
done

# camsim-replay's usage line and options: the program's --help, and its options in both READMEs'
# tables and in both manual pages' synopses and option lists.
# (The Russian README shares README's code blocks, the usage among them.)
usage=$(env -i LANG=C "$replay" --help | head -1 | sed 's/^Usage: *//')
for readme in README.md README.ru.md; do
    grep -qxF -- "$usage" "$source/$readme" || fail "$readme lacks the usage line \"$usage\""
done
options=$("$replay" --help | grep -oE '^  (-h, )?--[a-z-]+' | grep -oE -- '--[a-z-]+' | xargs)
for readme in README.md README.ru.md; do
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

# The languages of the screens as --help lists them for --lang, in both READMEs' tables, in the
# manual pages of camsim-replay and camsim-classset (synopses and option lists) and in the class
# set's documents.
languages=$(env -i LANG=C "$replay" --help | grep -oE '^  --lang [^ ]+' | sed 's/.* //')
for readme in README.md README.ru.md; do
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

# The settable names as --help lists them for --set, in both READMEs' option tables and in the
# four manual pages.
settable=$(env -i LANG=C "$replay" --help | tr '\n' ' ' | grep -oE 'start value of one of [A-Za-z, ]+' |
    sed 's/^start value of one of //; s/,/ /g' | xargs)
same "README.md: the names of --set" "$settable" "$(row_words "$source/README.md" '`--set NAME=VALUE`')"
same "README.ru.md: the names of --set" "$settable" "$(row_words "$source/README.ru.md" '`--set ИМЯ=ЗНАЧЕНИЕ`')"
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
