#!/usr/bin/env bash
# Crash tests of camsim-replay's outputs, in the manner of SQLite's: a run of four outputs (three
# files that exist, one in another folder, and a new one) under the fault shim, with a fault
# injected at each call that makes, names, places or removes a file, and a signal raised at each;
# and signals sent from another thread at random moments of the last step. Each run must leave
# every output old or every output new, and no aside file, on each way of the last step: unnamed
# files or aside files, with the kernel's exchange of two names or without.
#
# Usage: crash_cases.sh TOOL SHIM WORKDIR faults|signals|kill|aim [RUNS]
#   faults   each call fails (EIO): status 0 with every output new, or 1 with a message
#   signals  SIGTERM, SIGINT, SIGHUP and a real-time signal at each call: the run dies by it
#   kill     SIGKILL at each call: every file whole, and what is left is what README says
#   aim      RUNS signals per way sent at random moments of the last step; prints the figures
set -u

tool=$1
shim=$2
work=$3
case_name=$4
runs=${5:-50}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

# The four ways run side by side, each in its own folder.
source "$here/../failures.sh" "$work/failures.txt"

targets=(a.png t.txt new.csv sub/h.csv)
run_args=(--keys "x 1" --frames 20 --png a.png --text t.txt --trace new.csv --history sub/h.csv)
ways=(unnamed aside unnamed_no_exchange aside_no_exchange)

way_settings() {
    case $1 in
    unnamed) echo "" ;;
    aside) echo "CAMSIM_SHIM_NO_TMPFILE=1" ;;
    unnamed_no_exchange) echo "CAMSIM_SHIM_NO_EXCHANGE=1" ;;
    aside_no_exchange) echo "CAMSIM_SHIM_NO_TMPFILE=1 CAMSIM_SHIM_NO_EXCHANGE=1" ;;
    esac
}

# The outputs as the run writes them, made once without the shim; each way's folder sees them.
mkdir -p expected/sub
(cd expected && "$tool" "${run_args[@]}") || fail "the run without the shim failed"

fresh() {
    rm -rf run && mkdir -p run/sub
    local target
    for target in a.png t.txt sub/h.csv; do printf 'old %s\n' "$target" >"run/$target"; done
}

# Runs the tool in run/ under the shim with the settings given (NAME=VALUE ...); prints its wait
# status as "exit N" or "signal N", so that a death by a signal is told from an exit with 128 + N.
run_tool() {
    (cd run && env "$@" perl -e '
        $SIG{$_} = "DEFAULT" for qw(INT QUIT HUP TERM);
        $ENV{LD_PRELOAD} = shift;
        system { $ARGV[0] } @ARGV;
        my $status = $?;
        print $status & 127 ? "signal " . ($status & 127) : "exit " . ($status >> 8);
    ' "$shim" "$tool" "${run_args[@]}" 2>../stderr.txt)
}

# What the run left: "old" (every output as before), "new" (every output written), or
# "mixed: …"; and the aside files, if any.
state() {
    local target old=0 new=0 odd=""
    for target in "${targets[@]}"; do
        if cmp -s "run/$target" "expected/$target"; then
            new=$((new + 1))
        elif { [ "$target" = new.csv ] && [ ! -e run/new.csv ]; } || is_old "run/$target" "$target"; then
            old=$((old + 1))
        else
            odd="$odd $target"
        fi
    done
    if [ -n "$odd" ]; then
        echo "mixed: neither old nor new:$odd"
    elif [ "$old" -eq ${#targets[@]} ]; then
        echo old
    elif [ "$new" -eq ${#targets[@]} ]; then
        echo new
    else
        echo "mixed: $new new, $old old"
    fi
}

is_old() { cmp -s "$1" <(printf 'old %s\n' "$2"); }

leftovers() { find run -name '.camsim-replay.*' | sort | tr '\n' ' '; }

# The counted calls of a whole run on one way.
count_calls() {
    fresh
    rm -f calls.txt
    # shellcheck disable=SC2046
    run_tool $(way_settings "$1") CAMSIM_SHIM_LOG="$PWD/calls.txt" >/dev/null
    wc -l <calls.txt
}

case_faults() {
    local way=$1 calls n status now left named
    calls=$(count_calls "$way")
    [ "$calls" -ge 10 ] || fail "$way: only $calls calls counted"
    named=$(grep -n -E 'linkat|renameat' calls.txt | head -1 | cut -d: -f1)
    for n in $(seq "$calls"); do
        fresh
        # shellcheck disable=SC2046
        status=$(run_tool $(way_settings "$way") CAMSIM_SHIM_FAIL_AT="$n")
        now=$(state)
        left=$(leftovers)
        local call
        call=$(sed -n "${n}p" calls.txt)
        # In the last step every fault but one in removing the old content after all are
        # placed leaves every output old: none is hidden by another way of doing the step.
        case "$n:$call" in
        *unlinkat) ;;
        *) [ "$n" -lt "$named" ] || [ "$status:$now" = "exit 1:old" ] ||
            fail "$way, fault at $call in the last step: $status, $now" ;;
        esac
        case "$status:$now" in
        "exit 0:new") ;;
        "exit 1:old")
            grep -q '^camsim-replay: cannot write' stderr.txt || fail "$way, fault at $call: status 1 says $(cat stderr.txt)"
            # In the last step, after outputs may have been placed, the message names them all.
            if [ "$n" -ge "$named" ]; then
                grep -q "no output was replaced, these stay as they were: " stderr.txt ||
                    fail "$way, fault at $call: the message does not say what became of the others: $(cat stderr.txt)"
                local target
                for target in "${targets[@]}"; do
                    grep -qF "$target" stderr.txt || fail "$way, fault at $call: $target unnamed in $(cat stderr.txt)"
                done
            fi
            ;;
        "exit 1:new")
            # Only the old content's removal, after every output was placed, may fail so.
            grep -q '^camsim-replay: .* was replaced, but its old content could not be removed from' stderr.txt ||
                fail "$way, fault at $call: status 1 says $(cat stderr.txt)"
            ;;
        *) fail "$way, fault at $call: $status, $now ($(cat stderr.txt))" ;;
        esac
        # A file left behind is said, with its name.
        local file
        for file in $left; do
            grep -qF "${file#run/}" stderr.txt || fail "$way, fault at $call: $file left unsaid"
        done
        [ -z "$left" ] || [ "$status" = "exit 1" ] || fail "$way, fault at $call: $left left, status 0"
    done
}

# A signal at each point of a way; the four signals take turns, shifted by the way's place in the
# list, so that each signal meets each point in one of the ways (they share one handler and one end).
case_signals() {
    local way=$1 calls n signal status now left call signals=(15 2 1 35) shift=$2
    calls=$(count_calls "$way")
    for n in $(seq "$calls"); do
        call=$(sed -n "${n}p" calls.txt)
        signal=${signals[$(((n + shift) % ${#signals[@]}))]}
        fresh
        # shellcheck disable=SC2046
        status=$(run_tool $(way_settings "$way") CAMSIM_SHIM_SIGNAL_AT="$n:$signal")
        now=$(state)
        left=$(leftovers)
        [ "$status" = "signal $signal" ] || fail "$way, signal $signal at $call: $status ($(cat stderr.txt))"
        case $now in old | new) ;; *) fail "$way, signal $signal at $call: $now" ;; esac
        [ -z "$left" ] || fail "$way, signal $signal at $call: left behind: $left"
    done
}

# What README says a SIGKILL can leave: every output whole, old or new (a mix only when it comes
# in the last step); before the last step nothing where the file system has unnamed files, and
# from the first name it gives hidden files .camsim-replay.* in the outputs' folders that each
# hold a whole output, old or new.
case_kill() {
    local way=$1 calls n status now file call named target whole
    calls=$(count_calls "$way")
    named=$(grep -n -E 'linkat|renameat' calls.txt | head -1 | cut -d: -f1)
    for n in $(seq "$calls"); do
        call=$(sed -n "${n}p" calls.txt)
        fresh
        # shellcheck disable=SC2046
        status=$(run_tool $(way_settings "$way") CAMSIM_SHIM_SIGNAL_AT="$n:9")
        [ "$status" = "signal 9" ] || fail "$way, SIGKILL at $call: $status"
        now=$(state)
        case $now in "mixed: neither"*) fail "$way, SIGKILL at $call: $now" ;; esac
        [ "$n" -ge "$named" ] || [ "$now" = old ] || fail "$way, SIGKILL at $call, before the last step: $now"
        if [ "${way#unnamed}" != "$way" ] && [ "$n" -le "$named" ] && [ -n "$(leftovers)" ]; then
            fail "$way, SIGKILL at $call, before the files are named: left behind $(leftovers)"
        fi
        [ "$n" -ge "$named" ] || continue
        for file in $(leftovers); do
            whole=0
            for target in "${targets[@]}"; do
                cmp -s "$file" "expected/$target" && whole=1
                is_old "$file" "$target" && whole=1
            done
            [ "$whole" -eq 1 ] || fail "$way, SIGKILL at $call: $file holds no whole output"
        done
    done
}

# Signals sent at random moments from the run's end: the thread starts at the first fdatasync and
# every counted call takes a millisecond more, so the moments spread over the whole last step.
case_aim() {
    local way=$1 signals=(15 2 1 10 34 35 64) i signal status now left delay window
    local by_old=0 by_new=0 finished=0 mixed=0 left_runs=0 other=0
    rm -f aim.txt
    # The last step's calls from the first fdatasync, a millisecond each, and half as much again.
    calls=$(count_calls "$way")
    window=$((1500 * (calls - $(grep -n fdatasync calls.txt | head -1 | cut -d: -f1) + 1)))
    for i in $(seq "$runs"); do
        signal=${signals[$((i % ${#signals[@]}))]}
        delay=$(((RANDOM * 32768 + RANDOM) % window))
        fresh
        # shellcheck disable=SC2046
        status=$(run_tool $(way_settings "$way") CAMSIM_SHIM_AIM="$delay:$signal:1000" CAMSIM_SHIM_AIM_LOG="$PWD/aim.txt")
        now=$(state)
        left=$(leftovers)
        case "$status:$now" in
        "signal $signal:old") by_old=$((by_old + 1)) ;;
        "signal $signal:new") by_new=$((by_new + 1)) ;;
        "exit 0:new") finished=$((finished + 1)) ;;
        *:mixed*)
            mixed=$((mixed + 1))
            fail "$way, signal $signal after ${delay} us: $now"
            ;;
        *)
            other=$((other + 1))
            fail "$way, signal $signal after ${delay} us: $status, $now ($(cat stderr.txt))"
            ;;
        esac
        if [ -n "$left" ]; then
            left_runs=$((left_runs + 1))
            fail "$way, signal $signal after ${delay} us: left behind $left"
        fi
    done
    # Signals that all came too late would prove nothing.
    [ "$(grep -c blocked aim.txt 2>/dev/null)" -gt 0 ] && [ $((by_old + by_new)) -gt 0 ] ||
        fail "$way: no signal landed in the last step"
    echo "$way: $runs signals, $(grep -c blocked aim.txt 2>/dev/null || echo 0) of them sent while the last step" \
        "blocked signals; ended by the signal with every output old $by_old, every output new $by_new;" \
        "finished first $finished; mixed $mixed; runs that left files $left_runs; other $other"
}

# Each way in its folder, the shared expected outputs linked in; what each printed, in the ways'
# order.
for i in "${!ways[@]}"; do
    way=${ways[$i]}
    mkdir -p "$way" && ln -s ../expected "$way/expected"
    (cd "$way" && "case_$case_name" "$way" "$i" >../"$way.txt") &
done
wait
for way in "${ways[@]}"; do cat "$way.txt"; done
if [ "$(failure_count)" != 0 ]; then
    echo "$case_name: $(failure_count) failures"
    exit 1
fi
echo "$case_name: passed"

