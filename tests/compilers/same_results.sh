#!/usr/bin/env bash
# The same sessions give the same results whatever compiler and optimisation built the program:
# the trace of every frame, the page and its text, and the history tables of camsim-replay from
# each build must equal those of the first.
# Usage: same_results.sh WORK-FOLDER REPLAY [REPLAY ...]
set -uo pipefail
work=$1
shift
replays=("$@")

sessions=(
    # edits of every parameter in both directions, the graph switch and the profile switch
    "--frames 400 --page drawn --keys x_1_+*3_space*2_-*4_space_+*6_space_-*2_space_+*3_space_+*2_space_-*5_space_+*4_space_-*2_g_5_space_-*3"
    # the trochoid, the menu and the overlay on the way, a faster clock and its calibrations
    "--frames 300 --frame-time 0.013 --keys x_1_5_20:m_x_1_30:h_q_space_40:g_41:space*8_50:+*9_80:5"
    # far scales and a high speed
    "--frames 200 --set B=0.01 --set A=40 --set dfi=700 --set M=-3 --keys x_1_space*7_+*30_space_-*20"
)

rm -rf "$work" && mkdir -p "$work" || exit 1
passed=0 failed=0
for s in "${!sessions[@]}"; do
    read -r -a args <<<"${sessions[$s]}"
    args=("${args[@]//_/ }")
    reference=""
    for r in "${!replays[@]}"; do
        out="$work/session$s-build$r"
        mkdir -p "$out"
        if ! "${replays[$r]}" "${args[@]}" --trace "$out/trace.csv" --png "$out/page.png" \
            --text "$out/page.txt" --history "$out/history.csv"; then
            echo "FAIL: session $s: ${replays[$r]} failed"
            failed=$((failed + 1))
            continue
        fi
        digest=$(cd "$out" && sha256sum trace.csv page.png page.txt history.csv)
        if [ -z "$reference" ]; then
            reference=$digest
        elif [ "$digest" != "$reference" ]; then
            echo "FAIL: session $s: ${replays[$r]} differs from ${replays[0]}:"
            diff <(echo "$reference") <(echo "$digest")
            failed=$((failed + 1))
            continue
        fi
        passed=$((passed + 1))
    done
done
echo "compilers: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
