#!/usr/bin/env bash
# The same numbers on Windows as on Linux: COUNT scenarios of both profiles with edited
# parameters and keys, each run by the Linux camsim-replay and the Windows one (under wine),
# their outputs compared. What the program shows (the picture, the text, the plot, the summary)
# must be the same bytes. The CSV tables (trace, history, peaks, exact) are compared cell by
# cell: the long double sine and cosine of mingw-w64's C library differ from glibc's in their
# last bits, and a cell may differ by TOLERANCE of the larger of 1 and its size. Prints how many
# files were the same and, per column, the cells that differ and by how much.
# Usage: same_numbers.sh LINUX_REPLAY WINDOWS_REPLAY WORKDIR [COUNT] [TOLERANCE]
#   WINDOWS_REPLAY: a command that runs camsim-replay.exe (tests/windows/wine.sh PROGRAM.exe)
set -u
linux=$1 windows=$2 work=$3 count=${4:-200} tolerance=${5:-1e-8}
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The scenario's arguments, drawn from its number: the profile, the start values and a key script.
scenario() {
    awk -v i="$1" 'BEGIN {
        srand(i * 7919 + 17)
        profile = i % 2
        M = profile ? int(1 + rand() * 6) + (rand() < 0.3 ? 0.5 : 0) : 1 + rand() * 3.5
        N = 0.5 + rand() * 2.5
        printf "--set profile=%d --set M=%.3f --set N=%.3f", profile, M, N
        printf " --set AlphaP=%.2f --set BettaP=%.2f", rand() * 4 - 1, rand() * 4 - 1
        printf " --set AlphaC=%.2f --set BettaC=%.2f", rand() * 2, rand() * 2
        printf " --set dfi=%d --set graphMode=%d", 5 + int(rand() * 90), rand() < 0.5
        printf " --frames %d", 300 + int(rand() * 500)
        keys = "x 1"
        frame = 10
        for (k = 0; k < 4; k++) {
            frame += 10 + int(rand() * 60)
            what = int(rand() * 5)
            if (what == 0) keys = keys " " frame ":space*" 1 + int(rand() * 11)
            else if (what == 1) keys = keys " " frame ":+*" 1 + int(rand() * 8)
            else if (what == 2) keys = keys " " frame ":-*" 1 + int(rand() * 8)
            else if (what == 3) keys = keys " " frame ":g"
            else keys = keys " " frame ":h space"
        }
        printf "\t%s\n", keys
    }'
}

# Per column of two CSV files of the same shape: the cells that differ, the largest difference
# relative to the larger of 1 and the two values (1 where a cell is not a number), and the
# largest difference.
compare_columns() {
    awk -F, -v other="$2" -v label="$3" '
        { if ((getline line < other) <= 0) { print label " rows differ"; exit }
          n = split(line, b, ",")
          if (FNR == 1) { for (c = 1; c <= NF; c++) name[c] = $c; next }
          if (n != NF) { print label " row " FNR " widths differ"; next }
          for (c = 1; c <= NF; c++) if ($c != b[c]) {
              diff[c]++
              x = $c + 0; y = b[c] + 0; d = x - y; if (d < 0) d = -d
              m = x < 0 ? -x : x; if ((y < 0 ? -y : y) > m) m = (y < 0 ? -y : y)
              if (m < 1) m = 1
              rel = $c ~ /^-?[0-9.e+-]+$/ && b[c] ~ /^-?[0-9.e+-]+$/ ? d / m : 1
              if (rel > worst[c]) worst[c] = rel
              if (d > most[c]) most[c] = d
          } }
        END { if ((getline line < other) > 0) print label " rows differ"
              for (c in diff) printf "%s %s %d %.3g %.3g\n", label, name[c], diff[c], worst[c], most[c] }' "$1"
}

: >columns.txt
same=0 files=0 same_tables=0 tables=0
for i in $(seq 1 "$count"); do
    IFS=$'\t' read -r options keys < <(scenario "$i")
    for side in linux windows; do
        tool=$linux
        [ "$side" = windows ] && tool=$windows
        # shellcheck disable=SC2086
        $tool $options --keys "$keys" --png "$side.png" --text "$side.txt" --history "$side.history.csv" \
            --trace "$side.trace.csv" --exact "$side.exact.csv" --peaks "$side.peaks.csv" --plot "$side.plot.png" \
            >"$side.summary.txt" 2>"$side.err" || fail "scenario $i: $side failed: $(cat "$side.err")"
    done
    for f in png txt plot.png summary.txt; do
        files=$((files + 1))
        if cmp -s "linux.$f" "windows.$f"; then same=$((same + 1)); else fail "scenario $i ($options --keys '$keys'): $f differs"; fi
    done
    for table in trace history peaks exact; do
        tables=$((tables + 1))
        cmp -s "linux.$table.csv" "windows.$table.csv" && same_tables=$((same_tables + 1))
        compare_columns "linux.$table.csv" "windows.$table.csv" "$table" >>columns.txt
    done
done

echo "$count scenarios: $same of $files shown files the same, $same_tables of $tables tables the same"
# The cells that differ, by column: how many, and the largest relative difference.
awk '{ c = $1 " " $2; cells[c] += $3; if ($4 > worst[c]) worst[c] = $4; if ($5 > most[c]) most[c] = $5 }
     END { for (c in cells) printf "  %s: %d cells differ, by at most %.3g (%.3g of their size)\n", c, cells[c], most[c], worst[c] }' \
    columns.txt | sort
awk -v tolerance="$tolerance" '$4 > tolerance + 0 { print "FAIL: " $1 " column " $2 " differs by " $4 }
     / rows differ| widths differ/ { print "FAIL: " $0 }' columns.txt | sort -u >failures.txt
cat failures.txt
failures=$((failures + $(wc -l <failures.txt)))
echo "same numbers: $failures failures"
[ "$failures" -eq 0 ]
