#!/usr/bin/env bash
# The programs speak Russian under a Russian locale and English under C, under a locale the
# machine does not have, and whenever LC_ALL says so; the exit statuses, the option names and
# the numbers (a decimal point in every locale) stay the same. The Russian locale is made for
# the test with localedef in WORKDIR, so that the machine needs none installed.
# Usage: languages.sh CAMSIM CAMSIM-REPLAY WORKDIR
set -uo pipefail
export LC_ALL=C.UTF-8  # the test's own: ${#line} counts characters
camsim=$1 replay=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
if ! localedef -i ru_RU -f UTF-8 "$work/ru_RU.UTF-8" 2>"$work/localedef.txt"; then
    echo "FAIL: localedef could not make ru_RU.UTF-8 (Debian's package locales): $(cat "$work/localedef.txt")"
    exit 1
fi
failures=0
declare -A summary
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run ENV-ARGS… -- PROGRAM ARGS…: sets out, err and status; no display, so camsim never opens a window.
run() {
    local environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    out=$(env -i PATH="$PATH" LOCPATH="$work" "${environment[@]}" timeout 20 "$@" 2>"$work/err.txt")
    status=$?
    err=$(cat "$work/err.txt")
}

# speaks ENVIRONMENT LANGUAGE PROGRAM REFUSED ENGLISH RUSSIAN HELP-ENGLISH HELP-RUSSIAN: under the
# environment the program refuses the argument REFUSED (status 2) and begins --help (status 0,
# every line within 80 characters) in the language.
speaks() {
    local environment=$1 language=$2 program=$3 refused=$4 expected=$5 first=$7 name
    [ "$language" = ru ] && expected=$6 first=$8
    name=$(basename "$program")
    # shellcheck disable=SC2086
    run $environment -- "$program" $refused
    [ "$status" = 2 ] || fail "$environment: $name $refused: status $status, not 2"
    [ "$err" = "$expected" ] || fail "$environment: $name's refusal is not in $language: $err"
    # shellcheck disable=SC2086
    run $environment -- "$program" --help
    [ "$status" = 0 ] || fail "$environment: $name --help: status $status"
    [ "${out%%$'\n'*}" = "$first" ] || fail "$environment: $name --help does not begin in $language: ${out%%$'\n'*}"
    while IFS= read -r line; do
        [ "${#line}" -le 80 ] || fail "$environment: a line of $name --help is wider than 80 characters: $line"
    done <<<"$out"
}

# One row a case: the environment, the language the messages must come in.
while IFS='|' read -r environment language; do
    speaks "$environment" "$language" "$camsim" "--set M=zz" \
        "camsim: bad value for --set: M=zz (M must be a finite number); see camsim --help" \
        "camsim: недопустимое значение для --set: M=zz (M должно быть конечным числом); см. camsim --help" \
        "Usage: camsim [--lang ru|en] [--set NAME=VALUE]..." "Использование: camsim [--lang ru|en] [--set ИМЯ=ЗНАЧЕНИЕ]..."
    speaks "$environment" "$language" "$replay" "--frames x" \
        "camsim-replay: bad value for --frames: x (a whole number 0 or more); see camsim-replay --help" \
        "camsim-replay: недопустимое значение для --frames: x (целое число не меньше 0); см. camsim-replay --help" \
        "Usage: camsim-replay [OPTION]..." "Использование: camsim-replay [КЛЮЧ]..."
done <<'CASES'
LANG=ru_RU.UTF-8|ru
LC_ALL=ru_RU.UTF-8|ru
LC_MESSAGES=ru_RU.UTF-8|ru
LANGUAGE=ru LANG=ru_RU.UTF-8|ru
LANG=C|en
LANG=C.UTF-8|en
LANGUAGE=ru LANG=C|en
LC_ALL=C LANG=ru_RU.UTF-8|en
LANG=xx_YY.UTF-8|en
LANGUAGE=ru LANG=xx_YY.UTF-8|ru
LANG=ru_UA.KOI8-U|en
|en
CASES

# A decimal comma, as a Russian user writes one, gets the hint to write the point, in both
# languages and in both programs.
for row in "LANG=ru_RU.UTF-8|недопустимое значение для --set: M=1,5 (M должно быть конечным числом; пишите десятичную точку: 1.5); см." \
    "LANG=C|bad value for --set: M=1,5 (M must be a finite number; write the decimal point: 1.5); see"; do
    for program in "$camsim" "$replay"; do
        run "${row%%|*}" -- "$program" --set M=1,5
        [ "$err" = "$(basename "$program"): ${row#*|} $(basename "$program") --help" ] ||
            fail "${row%%|*}: $(basename "$program") --set M=1,5: $err"
    done
done
# The Russian usages name their placeholders in Russian in the option lines as in the usage line;
# no English placeholder is left.
for program in "$camsim" "$replay"; do
    run LANG=ru_RU.UTF-8 -- "$program" --help
    for word in NAME VALUE SCRIPT KEY COUNT FRAME FILE; do
        ! grep -qw "$word" <<<"$out" || fail "LANG=ru_RU.UTF-8: $(basename "$program") --help says $word: $(grep -w "$word" <<<"$out" | head -1)"
    done
done
run LANG=ru_RU.UTF-8 -- "$replay" --help
for lead in "--set ИМЯ=ЗНАЧЕНИЕ" "--keys СЦЕНАРИЙ" "--trace ФАЙЛ"; do
    grep -qE -- "^  $lead( |\$)" <<<"$out" || fail "LANG=ru_RU.UTF-8: camsim-replay --help has no option line $lead"
done

# camsim-replay --help breaks an option's help only where its next word would not fit within 80
# characters: a help wrapped by bytes leaves the Russian lines half empty. A line that goes on
# with an option's help is indented by more than ten spaces; the usage's two lines come first.
# A lead too long to leave two blanks before the help's column stands alone on its line, the help
# below it.
lead_alone='^  (-h, )?--[^ ]+( [^ ]+)?$'
for language in C ru_RU.UTF-8; do
    run LANG=$language -- "$replay" --help
    previous=""
    while IFS= read -r line; do
        if [[ "$line" =~ ^\ {10,}([^ ]+) ]]; then
            word=${BASH_REMATCH[1]}
            [[ "$previous" =~ $lead_alone ]] || [ $((${#previous} + 1 + ${#word})) -gt 80 ] ||
                fail "LANG=$language: camsim-replay --help breaks before \"$word\", which fits on: $previous"
        fi
        previous=$line
    done < <(sed 1,2d <<<"$out")
done

# The error summary's header follows the locale, its numbers keep the point.
for language in C ru_RU.UTF-8; do
    run LANG=$language -- "$replay" --keys "x 1" --frames 800 --summary
    summary[$language]=$out
done
header=$(sed -n 2p <<<"${summary[ru_RU.UTF-8]}")
[ "$header" = "величина   макс. |Δ|    ср. |Δ|" ] || fail "LANG=ru_RU.UTF-8: the summary's header: $header"
[ "$(sed -n 2p <<<"${summary[C]}")" = "quantity   max |error|  mean |error|" ] ||
    fail "LANG=C: the summary's header: $(sed -n 2p <<<"${summary[C]}")"
[ "$(sed 1,2d <<<"${summary[ru_RU.UTF-8]}")" = "$(sed 1,2d <<<"${summary[C]}")" ] ||
    fail "LANG=ru_RU.UTF-8: the summary's numbers differ from those under C"
grep -q '[0-9]\.[0-9]' <<<"${summary[C]}" || fail "the summary has no decimal point: ${summary[C]}"
# Each column's label starts where its numbers start (a label is what follows two blanks).
starts() {
    local text=$1 gap=$2 i at=""
    for ((i = gap; i < ${#text}; i++)); do
        [ "${text:i:1}" != " " ] && [ "${text:i-gap:gap}" = "$(printf "%${gap}s" "")" ] && at="$at $((i + 1))"
    done
    echo "$at"
}
for language in C ru_RU.UTF-8; do
    labels=$(starts "$(sed -n 2p <<<"${summary[$language]}")" 2)
    numbers=$(starts "$(sed -n 3p <<<"${summary[$language]}")" 1)
    [ "$labels" = "$numbers" ] ||
        fail "LANG=$language: the summary's labels start in columns$labels, its numbers in$numbers"
done

# The C library's own texts come in the same language and in UTF-8 (the character type of the
# program stays C, which would make them question marks or a transliteration).
err=$(env -i PATH="$PATH" LOCPATH="$work" LANG=ru_RU.UTF-8 "$camsim" --help 2>&1 >/dev/full)
[ "$err" = "camsim: не удалось вывести ответ: На устройстве не осталось свободного места" ] ||
    fail "LANG=ru_RU.UTF-8: camsim --help >/dev/full: $err"

# Numbers keep their decimal point under the Russian locale: a start value is read and every
# file is written as under C.
run LANG=ru_RU.UTF-8 -- "$camsim" --set M=1.5 --set N=2.5e-1
[ "$status" = 1 ] || fail "LANG=ru_RU.UTF-8: camsim --set M=1.5: status $status, not 1 (no display): $err"
for language in C ru_RU.UTF-8; do
    run LANG=$language -- "$replay" --keys "x 1" --set M=2.5 --frames 30 --trace "$work/trace-$language.csv"
    [ "$status" = 0 ] || fail "LANG=$language: camsim-replay: status $status: $err"
done
cmp -s "$work/trace-C.csv" "$work/trace-ru_RU.UTF-8.csv" ||
    fail "camsim-replay's trace under LANG=ru_RU.UTF-8 differs from the one under LANG=C"

[ "$failures" = 0 ] || exit 1
echo "messages follow the locale: passed"
