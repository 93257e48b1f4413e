#!/usr/bin/env bash
# camsim-classset end to end: the same seed gives the same bytes; every QR code of the handout
# (pdftoppm, then zbarimg) reads as its variant's address in the key; the handout and the key as
# text (pdftotext) in both languages; refusals and an output that cannot be written leave no file.
# The key's estimates are camsim-replay's own: its --peaks of the variant at the key's frame rates.
# Usage: classset_cases.sh SOURCE-DIR CAMSIM-CLASSSET CAMSIM-REPLAY FOLDER
set -uo pipefail
source=$1 classset=$2 replay=$3 folder=$4
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
# The independent runs go side by side.
source "$source/tests/failures.sh" "$folder/failures.txt"
address=https://school.example/cam/
# column CSV NAME: the named column of a CSV, without its header.
column() { awk -F, -v name="$2" 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == name) c = i; next } { print $c }' "$1"; }
make_set() { # NAME LANG [OPTION]...
    local name=$1 lang=$2
    shift 2
    "$classset" --students 30 --seed 7 --address "$address" --lang "$lang" --handout "$name.pdf" --key "$name-key.pdf" \
        --key-csv "$name.csv" "$@" || fail "$name: the run failed"
}

make_set en en &
make_set again en &
make_set ru ru &
"$classset" --students 30 --seed 8 --address "$address" --key-csv other.csv &
# The key alone is the same key.
"$classset" --students 30 --seed 7 --address "$address" --lang en --key alone-key.pdf || fail "the key alone: the run failed" &
wait
for f in .pdf -key.pdf .csv; do cmp -s "en$f" "again$f" || fail "the same seed gave other bytes in en$f"; done
cmp -s en.csv other.csv && fail "seeds 7 and 8 gave the same key"
cmp -s alone-key.pdf en-key.pdf || fail "the key alone differs from the key written with the others"

# A page a student, and each page's code its variant's address.
[ "$(pdfinfo en.pdf | awk '/^Pages:/ { print $2 }')" = 30 ] || fail "the handout has not 30 pages"
# Each page drawn and read on its own, side by side, and the codes taken in the pages' order.
for p in $(seq 30); do
    { pdftoppm -r 110 -png -f "$p" -l "$p" -singlefile en.pdf "page-$p" && zbarimg -q --raw "page-$p.png" >"code-$p.txt" 2>/dev/null; } &
done
wait
decoded=$(for p in $(seq 30); do cat "code-$p.txt"; done)
expected=$(column en.csv address)
[ "$decoded" = "$expected" ] || fail "the QR codes read [$(echo "$decoded" | head -3 | xargs)…], the key's addresses [$(echo "$expected" | head -3 | xargs)…]"
grep -q 'variant=30&' <<<"$decoded" || fail "no code for variant 30"
grep -q '&lang=en$' <<<"$decoded" || fail "the English class's links lack lang=en"
grep -q '&lang=ru$' <(column ru.csv address) || fail "the Russian class's links lack lang=ru"

# The texts in each language, and the key's exact values as the CSV has them.
check_text() { # FILE WORDS...
    local file=$1 text
    shift
    text=$(pdftotext -layout "$file" -)
    for words in "$@"; do grep -qF -- "$words" <<<"$text" || fail "$file lacks \"$words\""; done
}
check_text en.pdf "Variant 1" "Variant 30" "Your mechanism" "How to open your variant" "Point a phone's camera at the code" "camsim.html" "What to do" "Exact motion" "Results" "Xktt, largest" "30 of 30"
check_text ru.pdf "Вариант 1" "Вариант 30" "Ваш механизм" "Как открыть свой вариант" "Наведите камеру телефона на код" "camsim.html" "Что сделать" "Точное движение" "Таблица результатов" \
    "Xktt, наибольшее" "30 из 30"
check_text en-key.pdf "Answer key, seed 7" "Variant 30" "144 fps"
check_text ru-key.pdf "Ключ ответов, зерно 7" "Вариант 30" "144 к/с"
check_text en-key.pdf "$(column en.csv Xkt_max_exact | head -1 | xargs printf %.4f)" \
    "$(column en.csv Yk_min_estimated_144fps | tail -1 | xargs printf %.4f)" \
    "$(column en.csv Xktt_max_error | sed -n 2p | xargs printf %.4f)"
check_text en.pdf "M = $(column en.csv M | head -1)"
pdftotext -layout en.pdf - | grep -E "^ *AlphaP = [0-9.]+ +BettaP = [0-9.]+ +AlphaC = " >/dev/null || fail "the handout's values are not set apart"

# An address of a file on a disk, or of 200 characters, is a link too.
for page in file:///media/stick/camsim.html "https://school.example/$(printf 'x%.0s' {1..177})"; do
    "$classset" --students 1 --address "$page" --key-csv file.csv || fail "$page: refused"
    [[ "$(column file.csv address)" == "$page?variant=1&"* ]] || fail "$page: the link is $(column file.csv address)"
done

# The usage, and the manual pages' options the same as its.
usage=$("$classset" --help)
grep -q '^  --students N  ' <<<"$usage" || fail "the usage lacks \"  --students N\""
grep -qE '^  --set NAME=VALUE\|NAME=LOW\.\.HIGH( |$)' <<<"$usage" || fail "the usage lacks the form of --set"
options=$(grep -oE '^  (-h, )?--[a-z-]+' <<<"$usage" | grep -oE -- '--[a-z-]+' | sort | xargs)
for page in "$source/packaging/camsim-classset.1" "$source/packaging/ru/camsim-classset.1"; do
    described=$(awk '/^\.TP/ { getline; print }' "$page" | grep -oE '^\.[A-Z]+ \\-\\?-?[a-z\\-]+' | sed 's/^\.[A-Z]* //; s/\\//g; s/^-h$/--help/' | sort | xargs)
    [ "$described" = "$options" ] || fail "$page describes [$described], the usage has [$options]"
done

# Each error is the estimate less the exact value.
for question in Yk_max Yk_min Xkt_max Ykt_max Xktt_max Yktt_max; do
    paste -d, <(column en.csv "${question}_estimated") <(column en.csv "${question}_exact") <(column en.csv "${question}_error") |
        awk -F, -v q=$question '{ d = $1 - $2 - $3; if ($3 == "" || d > 1e-9 || d < -1e-9) { print q " row " NR ": error " $3 " for " $1 " less " $2; bad = 1 } } END { exit bad }' |
        while read -r line; do fail "$line"; done
done

# Two variants replayed by camsim-replay for a turn after the frame rate has settled (20 frames
# of calibration, two seconds, a turn and a twentieth), at 60 and at 144 frames a second.
for variant in 1 2; do
    settings=()
    for name in AlphaP BettaP AlphaC BettaC M N dfi; do
        settings+=(--set "$name=$(column en.csv "$name" | sed -n "${variant}p")")
    done
    dfi=$(column en.csv dfi | sed -n "${variant}p")
    for rate in 60 144; do
        frames=$(awk -v fps=$rate -v dfi="$dfi" 'BEGIN { f = fps * 360 / dfi * 1.05; c = int(f); if (c < f) c++; print 20 + 2 * fps + c }')
        suffix=$([ $rate = 60 ] || echo "_${rate}fps")
        peaks=$("$replay" --keys "x 1" "${settings[@]}" --frame-time "$(awk -v fps=$rate 'BEGIN { printf "%.17g", 1 / fps }')" \
            --frames "$frames" --peaks -)
        for quantity in Yk Xkt Xktt; do
            replayed=$(awk -F, -v q=$quantity '$1 == q { print $2 }' <<<"$peaks")
            keyed=$(column en.csv "${quantity}_max_estimated$suffix" | sed -n "${variant}p")
            [ "$replayed" = "$keyed" ] || fail "variant $variant at $rate fps: the key's largest $quantity $keyed, camsim-replay's $replayed"
        done
    done
done

# Refusals, and an output that cannot be written: nothing is left behind.
mkdir -p none && cd none || exit 1
refused() { # MESSAGE OPTION...
    local message=$1 errors status
    shift
    errors=$("$classset" "$@" 2>&1 >/dev/null)
    status=$?
    [ "$status" = 2 ] || fail "$*: status $status, not 2"
    grep -qF -- "$message" <<<"$errors" || fail "$*: \"$errors\" lacks \"$message\""
}
refused "--students is needed" --address "$address" --handout h.pdf
refused "bad value for --students: 0" --students 0 --address "$address" --handout h.pdf
refused "--address is needed" --students 3 --handout h.pdf
refused "bad value for --address: school (" --students 3 --address school --handout h.pdf
refused "at most 200 characters" --students 3 --address "https://school.example/$(printf 'x%.0s' {1..178})" --handout h.pdf
refused "bad range for --set: M=3..2" --students 3 --address "$address" --handout h.pdf --set M=3..2
refused "bad value for --profile: star" --students 3 --address "$address" --handout h.pdf --profile star
refused "the ranges hold only 1 different variants, fewer than 2 students" --students 2 --address "$address" \
    --handout h.pdf --set M=2 --set N=3 --set AlphaP=2 --set BettaP=2 --set AlphaC=2 --set BettaC=2 --set dfi=30
refused "both name the file" --students 2 --address "$address" --handout h.pdf --key ./h.pdf
refused "the run would write nothing" --students 2 --address "$address"
refused "unknown option: --bogus" --students 2 --address "$address" --bogus
refused "unexpected argument: extra" --students 2 --address "$address" extra
"$classset" --students 2 --address "$address" --handout h.pdf --key-csv missing/k.csv 2>/dev/null
[ $? = 1 ] || fail "an output in a missing folder: not status 1"
[ -z "$(ls -A)" ] || fail "refused runs left [$(ls -A | xargs)]"

[ "$(failure_count)" = 0 ] || exit 1
echo "class set documents: passed"
