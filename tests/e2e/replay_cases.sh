#!/usr/bin/env bash
# End-to-end cases of camsim-replay: the real program run through the tool, its outputs read back.
# Usage: replay_cases.sh TOOL WORKDIR CASE
# A case that waits for the program polls for what it waits for, bounded by 30 seconds: the
# bound only decides how long a real fault takes to fail, so it is wide for a loaded machine.
set -u

tool=$1
work=$2
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)
pages=$here/pages
# A run ended from outside (Ctrl+C, a ctest timeout) may have left the refusals' small file system
# mounted in the scratch folder.
! mountpoint -q "$work/small" 2>/dev/null || umount "$work/small"
# and its bind mount and its files that cannot be removed.
! mountpoint -q "$work/locked/mounted.txt" 2>/dev/null || umount "$work/locked/mounted.txt"
[ ! -d "$work/locked" ] || chattr -R -ai "$work/locked" 2>/dev/null
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

# A case's runs may go side by side.
source "$here/../failures.sh" "$work/failures.txt"

# Runs the tool and fails unless it exits with status 0.
replay() {
    "$tool" "$@" 2>stderr.txt
    local status=$?
    [ "$status" -eq 0 ] || fail "status $status for: $* ($(cat stderr.txt))"
}

# The page text equals the expected one, but for the rows listed (worded by the program itself),
# which must hold some text.
expect_page() {
    local actual=$1 expected=$2 own_rows=${3:-}
    local drop=""
    for row in $own_rows; do
        drop="$drop${row}d;"
        [ -n "$(sed -n "${row}p" "$actual" | tr -d ' ')" ] || fail "$actual: row $row is empty"
    done
    if ! diff <(sed "$drop" "$actual") <(sed "$drop" "$pages/$expected"); then
        fail "$actual differs from $expected"
    fi
}

# Column of a trace field, by its name in the header.
column_of() { head -1 "$1" | tr ',' '\n' | grep -n -x "$2" | cut -d: -f1; }

# The field of one row (1 is the first frame); keyPressed holds no comma in these cases.
field() {
    local file=$1 row=$2 name=$3
    sed -n "$((row + 1))p" "$file" | cut -d, -f"$(column_of "$file" "$name")"
}

expect_field() {
    local file=$1 row=$2 name=$3 expected=$4
    local actual
    actual=$(field "$file" "$row" "$name")
    [ "$actual" = "$expected" ] || fail "$file row $row: $name is '$actual', expected '$expected'"
}

case_pages() {
    replay --keys "" --text title.txt
    expect_page title.txt title.txt 2
    replay --keys "x" --text menu.txt
    expect_page menu.txt menu.txt
    replay --keys "x 3" --text help.txt
    expect_page help.txt help.txt
    replay --keys "x 2" --text about.txt
    expect_page about.txt about.txt "21 22"
    # "h" in the first frame: the overlay labels the page shown during that frame, still blank.
    replay --keys "x 1 1:h" --text overlay.txt
    expect_page overlay.txt overlay.txt
    # The menu's exit ends the program, which blanks its display; the tool keeps the menu.
    replay --keys "x 4" --text exit.txt --trace exit.csv
    expect_page exit.txt menu.txt
    [ "$(wc -l <exit.csv)" -eq 1 ] || fail "a run that never reached the frames has trace rows"
}

# --lang en: the same screens in English; --lang ru, and no --lang, the program's own.
case_english() {
    replay --lang en --keys "" --text title.txt
    expect_page title.txt title.en.txt
    replay --lang=en --keys "x" --text menu.txt
    expect_page menu.txt menu.en.txt
    replay --lang en --keys "x 3" --text help.txt
    expect_page help.txt help.en.txt
    replay --lang en --keys "x 2" --text about.txt
    expect_page about.txt about.en.txt
    replay --lang en --keys "x 1 1:h" --text overlay.txt
    expect_page overlay.txt overlay.en.txt
    replay --lang en --keys "x 1" --frames 1 --page drawn --text drawn.txt
    sed -n '1,17p;30p' drawn.txt >data_window.txt
    diff data_window.txt "$pages/first_frame_data_window.en.txt" || fail "English data window of the first frame"
    replay --lang ru --keys "x 2" --text about-ru.txt
    expect_page about-ru.txt about.txt "21 22"
    # The language changes the words only: the same states, and the same picture but for them.
    local keys="x 1 20:space 21:+ 40:g"
    replay --keys "$keys" --frames 60 --trace default.csv --png default.png
    replay --lang ru --keys "$keys" --frames 60 --trace ru.csv --png ru.png
    replay --lang en --keys "$keys" --frames 60 --trace en.csv --png en.png
    cmp -s default.csv ru.csv || fail "--lang ru changed the trace"
    cmp -s default.csv en.csv || fail "--lang en changed the trace"
    cmp -s default.png ru.png || fail "--lang ru changed the picture"
    cmp -s default.png en.png && fail "--lang en left the picture Russian"
}

case_first_frame() {
    replay --keys "x 1" --frames 1 --page drawn --text drawn.txt
    sed -n '1,17p;30p' drawn.txt >data_window.txt
    diff data_window.txt "$pages/first_frame_data_window.txt" || fail "data window of the first frame"
    # At the end of the first frame the page shown is the one nothing was drawn on.
    replay --keys "x 1" --frames 1 --text shown.txt
    [ -z "$(tr -d ' \n' <shown.txt)" ] || fail "the page shown after the first frame holds text"
}

case_trace() {
    replay --keys "x 1" --frames 13 --trace trace.csv --history history.csv
    # The columns are read by name: the frame, then a column for each variable, every row as wide.
    [ "$(head -1 trace.csv | cut -d, -f1)" = frame ] || fail "trace header: $(head -1 trace.csv)"
    [ -z "$(head -1 trace.csv | tr ',' '\n' | sort | uniq -d)" ] || fail "trace header names a column twice"
    [ "$(awk -F, '{ print NF }' trace.csv | sort -u | wc -l)" -eq 1 ] || fail "trace rows differ in width"
    [ "$(wc -l <trace.csv)" -eq 14 ] || fail "trace of 13 frames has $(wc -l <trace.csv) lines"
    local angles
    angles=$(awk -F, 'NR > 1 { printf "%s:%.7f ", $1, $2 }' trace.csv)
    [ "$angles" = "1:0.5235602 2:1.0471204 3:1.5706806 4:2.0942409 5:2.6178011 6:3.1413613 7:3.6649215 8:4.1884817 9:4.7120419 10:5.2356022 11:5.7591624 12:6.2827226 13:0.5230975 " ] ||
        fail "angles of the first 13 frames: $angles"
    expect_field trace.csv 1 Fi 0.5235602163951962
    expect_field trace.csv 1 deg 29
    expect_field trace.csv 1 piValue 3.14159265358
    expect_field trace.csv 1 activePage 1
    expect_field trace.csv 2 activePage 0
    expect_field trace.csv 1 keyPressed '""'

    # The history at the end holds the last frame's values at its degree and zeros after it.
    [ "$(head -1 history.csv)" = "index,histXkt,histYkt,histXktt,histYktt,histXk,histYk" ] || fail "history header"
    [ "$(wc -l <history.csv)" -eq 365 ] || fail "history has $(wc -l <history.csv) lines"
    [ "$(tail -1 history.csv | cut -d, -f1)" = 363 ] || fail "last history index"
    local deg last
    deg=$(field trace.csv 13 deg)
    last="$deg"
    for name in Xkt Ykt Xktt Yktt Xk Yk; do last="$last,$(field trace.csv 13 "$name")"; done
    [ "$(sed -n "$((deg + 2))p" history.csv)" = "$last" ] || fail "history at degree $deg: $(sed -n "$((deg + 2))p" history.csv), trace: $last"
    [ "$(sed -n "$((deg + 3))p" history.csv)" = "$((deg + 1)),0,0,0,0,0,0" ] || fail "history after degree $deg"

    # Virtual clock: the title and the menu each take one poll, then one poll per frame.
    replay --keys "x 1" --frames 2 --start-time 3600 --frame-time 0.25 --trace clock.csv
    expect_field clock.csv 1 frameStart 3600.5
    expect_field clock.csv 1 frameEnd 3600.75
    expect_field clock.csv 2 frameTimeSum 0.5

    # Start values set before the title: the first step turns at the new speed.
    replay --keys "x 1" --frames 1 --set dfi=60 --set M=3.5 --set graphMode=1 --trace set.csv
    expect_field set.csv 1 dfi 60
    expect_field set.csv 1 M 3.5
    expect_field set.csv 1 graphMode 1
    expect_field set.csv 1 Fi 1.0471204327903925

    # Keys as the program holds them: scan codes, doubled quotes, Cyrillic in UTF-8, control
    # bytes escaped.
    replay --keys 'x 1 2:up 3:" 4:ж 5:f12 6:space 7:enter 8:esc 9:tab 10:backspace' --frames 10 --trace keys.csv
    local keys="" row
    for row in 2 3 4 5 6 7 8 9 10; do keys="$keys$(field keys.csv "$row" keyPressed)|"; done
    [ "$keys" = '"\072"|""""|"ж"|"\0134"|" "|"\x0d"|"\x1b"|"\x09"|"\x08"|' ] || fail "keys in the trace: $keys"
    LC_ALL=C grep -qP '[\x00-\x09\x0b-\x1f\x7f]' keys.csv && fail "the trace holds control bytes"
}

case_edits() {
    # Each parameter edited once (minus and plus by turns), then the graph and profile switches.
    local script="x 1 2:- 3:space 4:+ 5:space 6:- 7:space 8:+ 9:space 10:- 11:space 12:+ 13:space 14:- 15:space 16:+ 17:space 18:+ 19:g 20:5"
    replay --keys "$script" --frames 20 --trace edits.csv --page drawn --text edits.txt
    expect_field edits.csv 20 dfi 29
    expect_field edits.csv 20 BettaP 2.100000001490116
    expect_field edits.csv 20 AlphaP 1.8999999985098839
    expect_field edits.csv 20 BettaC 2.100000001490116
    expect_field edits.csv 20 AlphaC 1.8999999985098839
    expect_field edits.csv 20 N 2.100000001490116
    expect_field edits.csv 20 M 1.8999999985098839
    expect_field edits.csv 20 B 1.100000023841858
    expect_field edits.csv 20 A 1.100000023841858
    expect_field edits.csv 20 paramIndex 11
    expect_field edits.csv 20 graphMode 1
    expect_field edits.csv 20 profile 1
    expect_field edits.csv 19 profile 0
    local shown
    shown=$(sed -n '4,8p;30p' edits.txt | sed 's/ *$//')
    [ "$shown" = " dfi= 29 grad/sec
 Alpha(P)=%1.9 Betta(P)=%2.10
 Alpha(C)=%1.9 Betta(C)=%2.10
 M=%1.90       N=%2.10
 A=%1.10       B=%1.10
         Ускорение" ] || fail "data window after the edits:
$shown"
}

# Digests of the trace and of both pages, as text and as picture, for one script.
run_digests() {
    local script=$1 frames=$2 out=$3
    replay --keys "$script" --frames "$frames" --trace "$out.csv" --png "$out.shown.png" --text "$out.shown.txt"
    replay --keys "$script" --frames "$frames" --page drawn --png "$out.drawn.png" --text "$out.drawn.txt"
    sha256sum <"$out.csv" && sha256sum <"$out.shown.png" && sha256sum <"$out.shown.txt" &&
        sha256sum <"$out.drawn.png" && sha256sum <"$out.drawn.txt"
}

case_repeat() {
    local script="x 1 20:space*3 30:+*4 60:g 90:h space 120:m x 3 0 1 150:5 200:-*6 250:g"
    local first second
    first=$(run_digests "$script" 300 first)
    second=$(run_digests "$script" 300 second)
    [ "$first" = "$second" ] || fail "a repeated run differs"
    cmp -s first.shown.png first.drawn.png && fail "the shown and the drawn page are the same picture"
    # The PNG signature, then the width and height of the header chunk.
    [ "$(od -An -tx1 -N24 first.shown.png | tr -d ' \n')" = "89504e470d0a1a0a0000000d49484452000002800000015e" ] ||
        fail "not a 640 x 350 PNG"

    # "q" ends the program at the end of its frame; the pages are those of that frame.
    run_digests "x 1 3:q" 50 quit >quit.sums
    run_digests "x 1" 3 three >three.sums
    [ "$(wc -l <quit.csv)" -eq 4 ] || fail "\"q\" in frame 3 leaves $(wc -l <quit.csv) trace lines"
    [ "$(sed -n '2,5p' quit.sums)" = "$(sed -n '2,5p' three.sums)" ] || fail "pages after \"q\" are not those of its frame"
}

# A device as an output, in the scratch folder: a node of its own where the test may make one
# (as root, where a fault that replaced the device would otherwise replace it for the machine),
# else a link to the machine's, which an ordinary user cannot replace.
scratch_device() {
    local name=$1 minor=$2
    mknod "$name" c 1 "$minor" 2>/dev/null || ln -s "/dev/$name" "$name"
}

mode_of() { stat -c %a "$1"; }

# Where an output goes: one row per kind of target, each the trace of the same short run. A
# regular file is replaced whole by a rename in its own folder, with the permissions that
# writing into it would leave; a link is followed, links to links too, and kept; anything else
# is written into and stays what it was.
case_files() {
    local run=(--keys "x 1" --frames 5)
    replay "${run[@]}" --trace plain.csv
    mkdir sub
    printf 'old\n' >existing.csv && chmod 604 existing.csv
    printf 'old\n' >linked.csv && ln -s linked.csv link.csv && ln -s link.csv link_to_link.csv
    ln -s ../linked_from_sub.csv sub/link.csv && printf 'old\n' >linked_from_sub.csv
    ln -s named_by_link.csv dangling.csv
    mkfifo pipe
    scratch_device null 3 && ln -s null null_link
    local row target written reader=""
    for row in new existing link link_to_link link_in_folder dangling pipe substitution device_link; do
        case $row in
        new) target=new.csv written=new.csv ;;
        existing) target=existing.csv written=existing.csv ;;
        link) target=link.csv written=linked.csv ;;
        link_to_link) target=link_to_link.csv written=linked.csv ;;
        link_in_folder) target=sub/link.csv written=linked_from_sub.csv ;;
        dangling) target=dangling.csv written=named_by_link.csv ;;
        pipe)
            target=pipe written=piped.csv
            cat pipe >piped.csv &
            reader=$!
            ;;
        substitution) target=">(cat >substituted.csv)" written=substituted.csv ;;
        device_link) target=null_link written="" ;;
        esac
        if [ "$row" = substitution ]; then
            "$tool" "${run[@]}" --trace >(cat >substituted.csv) 2>stderr.txt || fail "$row: status $?"
        else
            "$tool" "${run[@]}" --trace "$target" 2>stderr.txt || fail "$row: status $? ($(cat stderr.txt))"
        fi
        # A reader left waiting on a pipe that was replaced would wait for ever.
        if [ -n "$reader" ]; then
            for _ in $(seq 300); do kill -0 "$reader" 2>/dev/null && sleep 0.1; done
            kill "$reader" 2>/dev/null && fail "$row: the reader was left waiting"
            reader=""
        fi
        wait
        [ -s stderr.txt ] && fail "$row: $(cat stderr.txt)"
        [ -z "$written" ] || cmp -s plain.csv "$written" || fail "$row: $written does not hold the trace"
    done
    [ "$(mode_of existing.csv)" = 604 ] || fail "existing: the replaced file's mode is $(mode_of existing.csv), not 604"
    local link
    for link in link.csv link_to_link.csv sub/link.csv dangling.csv null_link; do
        [ -L "$link" ] || fail "the link $link was replaced"
    done
    [ "$(readlink link_to_link.csv)" = link.csv ] || fail "the link to a link now names $(readlink link_to_link.csv)"
    [ -p pipe ] || fail "the pipe was replaced"
    [ -c null ] || [ -L null ] || fail "the device was replaced"
    [ -z "$(find . -name '*.*.*')" ] || fail "aside files left behind: $(find . -name '*.*.*')"

    # A device that refuses the bytes: status 1, the device named, and the other output absent.
    scratch_device full 7
    "$tool" "${run[@]}" --trace full --text page.txt 2>stderr.txt
    local status=$?
    [ "$status" -eq 1 ] || fail "a full device: status $status"
    grep -q '^camsim-replay: cannot write full: No space left on device$' stderr.txt || fail "a full device: $(cat stderr.txt)"
    [ -e page.txt ] && fail "a full device: the other output was written"
    # A link that leads back to itself names no file.
    ln -s loop loop
    "$tool" "${run[@]}" --trace loop 2>stderr.txt
    status=$?
    [ "$status" -eq 1 ] || fail "a loop of links: status $status"
    grep -q '^camsim-replay: cannot write loop: Too many levels of symbolic links$' stderr.txt ||
        fail "a loop of links: $(cat stderr.txt)"
    [ -L loop ] || fail "the loop of links was replaced"

    # Standard output that refuses the bytes fails the run before any file is replaced.
    "$tool" "${run[@]}" --png page.png --text - >full 2>stderr.txt
    status=$?
    [ "$status" -eq 1 ] || fail "standard output on a full device: status $status"
    grep -q '^camsim-replay: cannot write standard output: No space left on device$' stderr.txt ||
        fail "standard output on a full device: $(cat stderr.txt)"
    [ -e page.png ] && fail "standard output on a full device: the other output was written"
    [ -c full ] || [ -L full ] || fail "the full device was replaced"
    [ -z "$(find . -name '*.*.*')" ] || fail "aside files left behind by the runs that failed: $(find . -name '*.*.*')"

    # A new file gets 0666 less the umask, as an ordinary open would give it.
    local mask expected
    for mask in 022:644 077:600 002:664 027:640; do
        rm -f masked.csv
        (umask "${mask%:*}" && "$tool" "${run[@]}" --trace masked.csv 2>/dev/null)
        expected=${mask#*:}
        [ "$(mode_of masked.csv)" = "$expected" ] || fail "umask ${mask%:*}: a new file's mode is $(mode_of masked.csv), not $expected"
    done
}

# The files a running tool has open in a folder: its new files, named or not.
open_in() { find "/proc/$1/fd" -lname "*/$2/*" 2>/dev/null | wc -l; }

# Starts the tool in the background through perl, which writes how it ended, as its wait status
# tells it ("signal N", or "exit N"), to the file $1, and its process id to $1.pid; so that a
# death by the signal is told from an exit with status 128 + N. Waits for the id.
start_watched() {
    local out=$1
    shift
    rm -f "$out" "$out.pid"
    perl -e '
        my $out = shift;
        my $pid = fork // die;
        if ($pid == 0) { exec { $ARGV[0] } @ARGV or exit 127 }
        open my $file, ">", "$out.pid.new" or die; print $file $pid; close $file; rename "$out.pid.new", "$out.pid";
        waitpid $pid, 0;
        open $file, ">", $out or die; print $file ($? & 127 ? "signal " . ($? & 127) : "exit " . ($? >> 8)); close $file;
    ' "$out" "$@" &
    for _ in $(seq 600); do
        [ -s "$out.pid" ] && break
        sleep 0.05
    done
}

# Every signal that ends the program by default, during a long run, leaves nothing behind and
# the file named as it was; the program dies by the signal itself. A signal ignored from the
# start stays so. ROW is SIGNAL:NUMBER, or ignored_SIGNAL:NUMBER.
signal_row() {
    local row=$1 signal=${1%:*} number=${1#*:} ignored=0 pid watcher ended
    [ "${signal#ignored_}" != "$signal" ] && ignored=1 signal=${signal#ignored_}
    mkdir run && printf 'old\n' >run/kept.csv
    if [ "$ignored" -eq 1 ]; then
        start_watched ended.txt bash -c 'trap "" HUP && exec "$@"' ignoring "$tool" --keys "x 1" \
            --frames 100000000 --trace run/kept.csv --text run/new.txt
    else
        # A job started in the background of a script ignores SIGINT unless told otherwise.
        start_watched ended.txt env --default-signal="$signal" "$tool" --keys "x 1" --frames 100000000 \
            --trace run/kept.csv --text run/new.txt
    fi
    watcher=$!
    pid=$(cat ended.txt.pid)
    for _ in $(seq 300); do
        [ "$(open_in "$pid" run)" -eq 2 ] && break
        sleep 0.1
    done
    [ "$(open_in "$pid" run)" -eq 2 ] || fail "$row: the run did not open its two outputs"
    kill -s "$signal" "$pid"
    if [ "$ignored" -eq 1 ]; then
        # Half a second in which an ignored signal would have ended the run, had it not been.
        sleep 0.5
        kill -0 "$pid" 2>/dev/null || fail "an ignored SIGHUP ended the run"
        kill -s TERM "$pid"
        number=15
    fi
    wait "$watcher"
    ended=$(cat ended.txt)
    [ "$ended" = "signal $number" ] || fail "$row: ended by $ended, not by signal $number"
    [ "$(ls -A run)" = kept.csv ] || fail "$row: left behind: $(ls -A run | tr '\n' ' ')"
    [ "$(cat run/kept.csv)" = old ] || fail "$row: the file named was changed"
}

# A reader that quits ends the run at once, by SIGPIPE, and nothing is left; a file size limit
# is a write that fails, said, whether SIGXFSZ was ignored or not.
reader_and_size_limit() {
    local status ignore
    mkdir run
    timeout 60 "$tool" --keys "x 1" --frames 100000000 --trace - --history run/h.csv 2>stderr.txt | head -2 >head.txt
    status=${PIPESTATUS[0]}
    [ "$status" -eq 141 ] || fail "a reader that quits: status $status, not 141 ($(cat stderr.txt))"
    [ "$(wc -l <head.txt)" -eq 2 ] || fail "a reader that quits read $(wc -l <head.txt) lines"
    [ -z "$(ls -A run)" ] || fail "a reader that quits: left behind: $(ls -A run | tr '\n' ' ')"
    for ignore in "" "trap '' XFSZ &&"; do
        eval "(ulimit -f 100 && $ignore exec timeout 60 \"\$tool\" --keys 'x 1' --frames 100000000 --trace run/t.csv 2>stderr.txt)"
        status=$?
        [ "$status" -eq 1 ] || fail "a file size limit ($ignore): status $status, not 1"
        [ "$(cat stderr.txt)" = "camsim-replay: cannot write run/t.csv: File too large" ] ||
            fail "a file size limit ($ignore): $(cat stderr.txt)"
        [ -z "$(ls -A run)" ] || fail "a file size limit: left behind: $(ls -A run | tr '\n' ' ')"
    done
}

# A pipe without a reader is waited for, said once after a second; Ctrl+C ends the wait cleanly.
pipe_without_reader() {
    local pid status
    mkdir run && mkfifo run/pipe
    env --default-signal=INT "$tool" --keys "x 1" --frames 5 --text run/page.txt --trace run/pipe 2>stderr.txt &
    pid=$!
    for _ in $(seq 300); do
        [ -s stderr.txt ] && break
        sleep 0.1
    done
    [ "$(cat stderr.txt)" = "camsim-replay: waiting for a reader of run/pipe" ] || fail "a pipe without a reader says: $(cat stderr.txt)"
    kill -s INT "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq 130 ] || fail "Ctrl+C while waiting for a reader: status $status"
    [ "$(ls -A run)" = pipe ] || fail "Ctrl+C while waiting for a reader: left behind: $(ls -A run | tr '\n' ' ')"
}

# The runs side by side, each in a folder of its own.
case_signals() {
    local part
    ulimit -c 0
    for part in INT:2 TERM:15 HUP:1 PIPE:13 QUIT:3 USR1:10 USR2:12 ALRM:14 VTALRM:26 PROF:27 IO:29 PWR:30 \
        STKFLT:16 RTMIN:34 RTMAX:64 ABRT:6 SEGV:11 ignored_HUP:1 reader_and_size_limit pipe_without_reader; do
        mkdir "$part"
        case $part in
        *:*) (cd "$part" && signal_row "$part") & ;;
        *) (cd "$part" && "$part") & ;;
        esac
    done
    wait
}

# An output named by its descriptor is written to it as it stands: after what came before,
# appending where it appends, whatever it leads to.
case_descriptors() {
    local run=(--keys "x 1" --frames 5)
    replay "${run[@]}" --peaks peaks.csv
    local row expected
    for row in append_stdout group_stdout fd_three proc_fd dash_append; do
        rm -f out.txt
        printf 'PREVIOUS\n' >out.txt
        case $row in
        append_stdout) "$tool" "${run[@]}" --peaks /dev/stdout >>out.txt 2>stderr.txt ;;
        group_stdout) { echo PREVIOUS; "$tool" "${run[@]}" --peaks /dev/stdout; echo footer; } >out.txt 2>stderr.txt ;;
        fd_three) "$tool" "${run[@]}" --peaks /dev/fd/3 3>>out.txt 2>stderr.txt ;;
        proc_fd) "$tool" "${run[@]}" --peaks /proc/self/fd/4 4>>out.txt 2>stderr.txt ;;
        dash_append) "$tool" "${run[@]}" --peaks - >>out.txt 2>stderr.txt ;;
        esac
        [ -s stderr.txt ] && fail "$row: $(cat stderr.txt)"
        expected=$({ echo PREVIOUS; cat peaks.csv; [ "$row" = group_stdout ] && echo footer; })
        [ "$(cat out.txt)" = "$expected" ] || fail "$row: the file holds $(head -c 200 out.txt)"
    done
    [ -z "$(find . -name '.camsim-replay.*')" ] || fail "aside files left behind"

    # A closed standard output, or one that refuses the bytes, is status 1 with the cause, for
    # an output and for the answers alike.
    scratch_device full 7
    local status
    for row in "summary_closed|--summary|>&-|Bad file descriptor" "peaks_closed|--peaks -|>&-|Bad file descriptor" \
        "help_full|--help|>full|No space left on device" "version_full|--version|>full|No space left on device" \
        "help_closed|--help|>&-|Bad file descriptor"; do
        IFS='|' read -r name args redirect cause <<<"$row"
        eval "\"\$tool\" --keys 'x 1' --frames 5 $args $redirect 2>stderr.txt"
        status=$?
        [ "$status" -eq 1 ] || fail "$name: status $status, not 1"
        case $args in
        --help | --version) grep -qx "camsim-replay: cannot write the answer: $cause" stderr.txt ;;
        *) grep -qx "camsim-replay: cannot write standard output: $cause" stderr.txt ;;
        esac || fail "$name: $(cat stderr.txt)"
    done

    # Standard input is a descriptor too, and one open for reading refuses the bytes; the file it
    # reads stays.
    printf 'kept\n' >input.txt
    "$tool" "${run[@]}" --trace /dev/stdin <input.txt 2>stderr.txt
    status=$?
    [ "$status" -eq 1 ] && grep -qx 'camsim-replay: cannot write /dev/stdin: Bad file descriptor' stderr.txt ||
        fail "/dev/stdin: status $status, $(cat stderr.txt)"
    [ "$(cat input.txt)" = kept ] || fail "/dev/stdin: the file it reads was replaced"

    # /dev/stderr is descriptor 2, not standard output; closed at the start, it is refused as closed
    # (the /dev/null that then stands in for it keeps messages out of the outputs, not the text).
    "$tool" "${run[@]}" --peaks /dev/stderr >stdout.txt 2>stderr.txt
    status=$?
    [ "$status" -eq 0 ] && [ ! -s stdout.txt ] && cmp -s stderr.txt peaks.csv ||
        fail "--peaks /dev/stderr: status $status, $(wc -c <stdout.txt) bytes on stdout, stderr $(head -c 80 stderr.txt)"
    "$tool" "${run[@]}" --peaks /dev/stderr --text page.txt >stdout.txt 2>&-
    status=$?
    [ "$status" -eq 1 ] && [ ! -e page.txt ] || fail "--peaks /dev/stderr with standard error closed: status $status"

    # A closed standard input: the folder of an output may take its number.
    "$tool" "${run[@]}" --trace closed-input.csv 0<&- 2>stderr.txt
    status=$?
    [ "$status" -eq 0 ] && [ -s closed-input.csv ] || fail "with standard input closed: status $status, $(cat stderr.txt)"

    # A closed standard error: no message lands in an output that took its number.
    "$tool" --keys "" --trace stop.csv 2>&-
    [ "$(head -c 6 stop.csv)" = "frame," ] || fail "with standard error closed the trace begins: $(head -c 80 stop.csv)"

    # A name as long as a folder takes is written, whatever the new file's own name.
    local long
    long=$(printf 'a%.0s' $(seq 250)).csv
    replay "${run[@]}" --trace "$long"
    [ -s "$long" ] || fail "a name of ${#long} characters was not written"
    # So is a file in a folder whose path is as long as a path takes but for the file's own name.
    local deep=. segment
    segment=$(printf 'd%.0s' $(seq 200))
    while [ ${#deep} -lt $((4079 - 201)) ]; do deep=$deep/$segment; done
    deep=$deep/${segment:0:$((4079 - ${#deep} - 1))}
    mkdir -p "$deep" && printf 'old\n' >"$deep/t.txt"
    replay "${run[@]}" --trace "$deep/t.txt"
    [ "$(head -c 6 "$deep/t.txt")" = "frame," ] || fail "a file in a folder of ${#deep} characters was not written"
}

# Where the last step cannot be taken, or a write fails, the run says why at once and every
# file stays as it was. As root, in a scratch folder: a small file system of its own, and a
# second user through setpriv.
case_refusals() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "refusals: skipped (needs root for mount and setpriv)"
        return
    fi
    # A shim the runs go under (LD_PRELOAD) must be one the second user can read, wherever the
    # build lies.
    if [ -n "${LD_PRELOAD:-}" ]; then
        shim_copy=$(mktemp -d) && chmod 755 "$shim_copy" && install -m 644 "$LD_PRELOAD" "$shim_copy/" &&
            export LD_PRELOAD="$shim_copy/${LD_PRELOAD##*/}"
        trap 'rm -rf "$shim_copy"' EXIT
    fi
    local status
    printf 'old\n' >page.txt
    mkdir small
    if mount -t tmpfs -o size=1m tmpfs small 2>/dev/null; then
        # The disk filled up first. The first failed write ends the run: were it to go on,
        # 100,000,000 frames would not end.
        head -c 2000000 /dev/zero >small/filler 2>/dev/null
        local row args frames
        for row in trace:out.csv history:out.csv exact:out.csv gif:out.gif png:out.png plot:out.svg; do
            args=(--"${row%:*}" "small/${row#*:}")
            case ${row%:*} in
            trace | exact | gif) frames=100000000 ;;
            *) frames=400 ;;
            esac
            timeout 120 "$tool" --keys "x 1" --frames "$frames" "${args[@]}" --text page.txt 2>stderr.txt
            status=$?
            [ "$status" -eq 1 ] || fail "a full disk, $row: status $status"
            [ "$(cat stderr.txt)" = "camsim-replay: cannot write ${args[1]}: No space left on device" ] ||
                fail "a full disk, $row: $(cat stderr.txt)"
            [ "$(cat page.txt)" = old ] || fail "a full disk, $row: the other output was replaced"
            [ "$(ls -A small)" = filler ] || fail "a full disk, $row: left behind: $(ls -A small)"
        done
        umount small
    else
        echo "refusals: the full disk skipped (no tmpfs mount here)"
    fi

    # A sticky folder with another user's file: the rename would be refused, so the run is,
    # before anything is replaced. Another user's file that root replaces keeps its owner.
    local me=64001 other=64002
    mkdir -m 1777 sticky
    printf 'old\n' >sticky/mine.csv && chown "$me:$me" sticky/mine.csv
    printf 'old\n' >sticky/victim.csv && chown "$other:$other" sticky/victim.csv && chmod 666 sticky/victim.csv
    chmod 755 .
    setpriv --reuid="$me" --regid="$me" --clear-groups "$tool" --keys "x 1" --frames 5 --trace sticky/mine.csv \
        --history sticky/victim.csv 2>stderr.txt
    status=$?
    [ "$status" -eq 1 ] || fail "a sticky folder: status $status"
    [ "$(cat stderr.txt)" = "camsim-replay: cannot write sticky/victim.csv: Operation not permitted" ] ||
        fail "a sticky folder: $(cat stderr.txt)"
    [ "$(cat sticky/mine.csv)" = old ] || fail "a sticky folder: mine.csv was replaced"
    [ "$(ls -A sticky | tr '\n' ' ')" = "mine.csv victim.csv " ] || fail "a sticky folder: left behind: $(ls -A sticky)"
    replay --keys "x 1" --frames 5 --trace sticky/victim.csv
    [ "$(stat -c %u:%g:%a sticky/victim.csv)" = "$other:$other:666" ] ||
        fail "root over another user's file: $(stat -c %u:%g:%a sticky/victim.csv)"

    # Files that a replacement cannot take over whole are refused before the run, with the
    # reason, and the other output stays as it was. One row a case: the name, how the file is
    # made so, and what the refusal says after "cannot write locked/FILE: ".
    mkdir locked && printf 'old\n' >locked/source.txt
    local name setup said
    for row in "hard_link|ln -f locked/source.txt locked/FILE|the file has other hard links (1), which a replacement would leave with the old content; remove them, or name a file of its own" \
        "mount_point|mount --bind locked/source.txt locked/FILE|a file is mounted on it, so it cannot be replaced; name the mounted file itself, or unmount it" \
        "append_only|chattr +a locked/FILE|the file is append-only (chattr +a), so it cannot be replaced" \
        "immutable|chattr +i locked/FILE|the file is immutable (chattr +i), so it cannot be replaced" \
        "folder_append_only|chattr +a locked|the folder locked is append-only or immutable (lsattr -d shows it), so no file in it can be replaced"; do
        IFS='|' read -r name setup said <<<"$row"
        printf 'old\n' >page.txt
        rm -f locked/mounted.txt && printf 'old\n' >locked/mounted.txt
        setup=${setup//FILE/mounted.txt}
        if ! $setup 2>/dev/null; then
            echo "refusals: $name skipped ($setup is refused here)"
            continue
        fi
        "$tool" --keys "x 1" --frames 5 --text page.txt --trace locked/mounted.txt 2>stderr.txt
        status=$?
        [ "$status" -eq 1 ] || fail "$name: status $status"
        [ "$(cat stderr.txt)" = "camsim-replay: cannot write locked/mounted.txt: $said" ] || fail "$name: $(cat stderr.txt)"
        [ "$(cat page.txt)" = old ] && [ "$(cat locked/mounted.txt)" = old ] || fail "$name: an output was replaced"
        case $name in
        mount_point) umount locked/mounted.txt ;;
        hard_link) rm locked/mounted.txt ;;
        *) chattr -ai locked locked/mounted.txt ;;
        esac
        [ "$(ls -A locked | tr '\n' ' ')" = "mounted.txt source.txt " ] || [ "$name" = hard_link ] ||
            fail "$name: left behind: $(ls -A locked)"
    done

    # A writable file in a folder that this user cannot write in: the folder is named as the cause.
    mkdir -m 755 closed && printf 'old\n' >closed/open.csv && chmod 666 closed/open.csv
    setpriv --reuid="$me" --regid="$me" --clear-groups "$tool" --keys "x 1" --frames 5 --trace closed/open.csv 2>stderr.txt
    [ "$(cat stderr.txt)" = "camsim-replay: cannot write closed/open.csv: the folder closed does not let this user make files in it (Permission denied)" ] ||
        fail "a folder closed to this user: $(cat stderr.txt)"

    # Another member's file in a group's folder: the owner cannot be kept, the group and the mode
    # are, so its owner still reads it; its extended attributes and ACL are kept too.
    local share=64010
    mkdir -m 2775 shared && chgrp "$share" shared
    printf 'old\n' >shared/theirs.csv && chown "$other:$share" shared/theirs.csv && chmod 660 shared/theirs.csv
    if setfattr -n user.note -v kept shared/theirs.csv 2>/dev/null && setfacl -m "u:$me:rw" shared/theirs.csv; then
        setpriv --reuid="$me" --regid="$me" --groups="$share" "$tool" --keys "x 1" --frames 5 --trace shared/theirs.csv 2>stderr.txt ||
            fail "a group's file: $(cat stderr.txt)"
        [ "$(stat -c %u:%g:%a shared/theirs.csv)" = "$me:$share:660" ] ||
            fail "a group's file: owner, group and mode $(stat -c %u:%g:%a shared/theirs.csv), not $me:$share:660"
        setpriv --reuid="$other" --regid="$other" --groups="$share" head -c 6 shared/theirs.csv >head.txt 2>&1
        [ "$(cat head.txt)" = "frame," ] || fail "a group's file: its owner reads $(cat head.txt)"
        [ "$(getfattr --only-values -n user.note shared/theirs.csv 2>&1)" = kept ] || fail "a group's file: user.note not kept"
        getfacl -c shared/theirs.csv 2>/dev/null | grep -qx "user:$me:rw-" || fail "a group's file: its ACL was not kept"
    else
        echo "refusals: extended attributes skipped (setfattr or setfacl refused here)"
    fi
}

# A run that stops because a screen waits for a key and the script has none left, before the
# frames asked for, says so in one line that names the screen and the frame and how to go on;
# the status stays 0. Each row: the script, the frames, the line (empty: none), and the script
# that takes the advice, which must then run every frame.
case_stops() {
    local rows=(
        '|300|the run stopped before frame 1 of 300: the title screen waits for a key and the script has none left; --keys "x 1" leaves the title and starts the simulation|x 1'
        '1|300|the run stopped before frame 1 of 300: the menu (or a page opened from it) waits for a key and the script has none left; "0 1" at the end of --keys goes on to the simulation|1 0 1'
        'x 3|20|the run stopped before frame 1 of 20: the menu (or a page opened from it) waits for a key and the script has none left; "0 1" at the end of --keys goes on to the simulation|x 3 0 1'
        'x 2 x|20|the run stopped before frame 1 of 20: the menu (or a page opened from it) waits for a key and the script has none left; "0 1" at the end of --keys goes on to the simulation|x 2 x 0 1'
        'x 1 10:h|50|the run stopped before frame 11 of 50: the help overlay waits for a key and the script has none left; space at the end of --keys goes back to the simulation|x 1 10:h space'
        'x 1 10:m|50|the run stopped before frame 11 of 50: the title screen waits for a key and the script has none left; "x 1" at the end of --keys leaves the title and goes back to the simulation|x 1 10:m x 1'
        'x 1 10:m x|50|the run stopped before frame 11 of 50: the menu (or a page opened from it) waits for a key and the script has none left; "0 1" at the end of --keys goes on to the simulation|x 1 10:m x 0 1'
        'x 1|5||'
        'x 1 5:m|5||'
        '|0||'
        'x 4|5||'
    )
    local row keys frames line onwards status
    for row in "${rows[@]}"; do
        IFS='|' read -r keys frames line onwards <<<"$row"
        "$tool" --keys "$keys" --frames "$frames" --trace stop.csv 2>stderr.txt
        status=$?
        [ "$status" -eq 0 ] || fail "--keys '$keys': status $status"
        if [ -z "$line" ]; then
            [ -s stderr.txt ] && fail "--keys '$keys' --frames $frames says: $(cat stderr.txt)"
            continue
        fi
        [ "$(cat stderr.txt)" = "camsim-replay: $line" ] || fail "--keys '$keys' --frames $frames says: $(cat stderr.txt)"
        replay --keys "$onwards" --frames "$frames" --trace onwards.csv
        [ -s stderr.txt ] && fail "the advice --keys '$onwards' still says: $(cat stderr.txt)"
        [ "$(wc -l <onwards.csv)" -eq $((frames + 1)) ] || fail "the advice --keys '$onwards' runs $(($(wc -l <onwards.csv) - 1)) frames, not $frames"
    done

    # A GIF that no frame reached is no success: status 1, said after the stop, and no output kept.
    "$tool" --keys "" --frames 3 --gif title.gif --text title.txt 2>stderr.txt
    local status=$?
    [ "$status" -eq 1 ] || fail "a GIF of the title alone: status $status"
    [ "$(tail -1 stderr.txt)" = "camsim-replay: cannot write title.gif: no simulation frame reached it, and a GIF needs one (does the key script leave the title?)" ] ||
        fail "a GIF of the title alone says: $(cat stderr.txt)"
    [ -e title.gif ] || [ -e title.txt ] && fail "a GIF of the title alone: an output was kept"
}

# The conventions of a command-line tool. Refusals are the rows of replay_errors.cmake.
case_conventions() {
    local expected_version=$1
    "$tool" --help >help.txt 2>stderr.txt || fail "--help fails"
    grep -q '^Usage: camsim-replay' help.txt || fail "--help prints no usage"
    [ -s stderr.txt ] && fail "--help writes to stderr: $(cat stderr.txt)"
    "$tool" -h >short.txt 2>/dev/null || fail "-h fails"
    cmp -s help.txt short.txt || fail "-h prints other than --help"
    "$tool" --version >version.txt 2>/dev/null || fail "--version fails"
    [ "$(cat version.txt)" = "camsim-replay $expected_version" ] || fail "--version prints '$(cat version.txt)'"

    # The outputs as --help lists them after its "Outputs" line; the "wrote nothing" line names the
    # same ones in the same order.
    local outputs file_outputs
    outputs=$(sed -n '/^Outputs/,$p' help.txt | grep -o '^  --[a-z]*' | tr -d ' ' | tr '\n' ' ')
    file_outputs=$(sed -n '/^Outputs/,$p' help.txt | grep -o '^  --[a-z]* FILE' | sed 's/ FILE//' | tr -d ' ' | tr '\n' ' ')
    [ -n "$file_outputs" ] && [ "$outputs" != "$file_outputs" ] || fail "--help lists the outputs as: $outputs"

    # "-" is standard output, for each output that takes any file name; the bytes are those of
    # the file, and stderr is quiet.
    local script="x 1 5:g" option
    for option in $file_outputs; do
        "$tool" --keys "$script" --frames 0 "$option" file.out 2>/dev/null
        [ $? -eq 2 ] && continue  # an output whose files have a form of their own
        replay --keys "$script" --frames 8 "$option" file.out
        "$tool" --keys "$script" --frames 8 "$option" - >stdout.out 2>stderr.txt || fail "$option - fails"
        cmp -s file.out stdout.out || fail "$option - writes other bytes than $option FILE"
        [ -s stderr.txt ] && fail "$option - writes to stderr: $(cat stderr.txt)"
        [ -e ./- ] && fail "$option - made a file named -"
        rm -f file.out stdout.out
    done

    # No output named: the run happens, and one line says that nothing was written.
    "$tool" --keys "x 1" --frames 3 >stdout.txt 2>stderr.txt || fail "a run without outputs fails"
    [ -s stdout.txt ] && fail "a run without outputs writes to stdout"
    local listed
    listed=$(sed -n 's/^camsim-replay: the run wrote nothing; the outputs are //p' stderr.txt | sed 's/, / /g; s/ and / /')
    [ "$listed " = "$outputs" ] || fail "a run without outputs says: $(cat stderr.txt)"
    # --help says first how to leave the title.
    head -4 help.txt | grep -q -- '--keys "x 1" leaves it and starts the simulation' ||
        fail "--help does not say at first how to leave the title"

    # The smallest values accepted: no frame at all, the start of the day, every frame a picture.
    replay --keys "x 1" --frames 0 --start-time 0 --trace none.csv
    [ "$(wc -l <none.csv)" -eq 1 ] || fail "--frames 0 runs $(($(wc -l <none.csv) - 1)) frames"
    [ -s stderr.txt ] && fail "--frames 0 says: $(cat stderr.txt)"
    replay --keys "x 1" --frames 1 --start-time 0 --trace one.csv
    expect_field one.csv 1 frameStart 0.029999999329447746  # 0.03 in single precision
    replay --keys "x 1" --frames 0 --start-time 86399.5 --trace last.csv
    [ -s stderr.txt ] && fail "--start-time 86399.5 says: $(cat stderr.txt)"
    replay --keys "x 1" --frames 3 --gif-every 1 --gif every.gif
    replay --keys "x 1" --frames 3 --gif-every 3 --gif third.gif
    [ "$(identify every.gif | wc -l)" -eq 3 ] && [ "$(identify third.gif | wc -l)" -eq 1 ] ||
        fail "--gif-every 1 and 3 of 3 frames give $(identify every.gif | wc -l) and $(identify third.gif | wc -l) pictures"

    # The defaults: 600 frames, from noon (the clock gives the first frame's start in hundredths,
    # as single precision holds them: two polls of 1/60 s after 43200).
    replay --keys "x 1" --trace defaults.csv
    [ "$(wc -l <defaults.csv)" -eq 601 ] || fail "the default run has $(($(wc -l <defaults.csv) - 1)) frames, not 600"
    expect_field defaults.csv 1 frameStart 43200.03125

    # Key names in any case; a single letter keeps its case.
    replay --keys "x 1 2:SPACE 3:Space 4:F12 5:Esc 6:M" --frames 6 --trace names.csv
    local keys="" row
    for row in 2 3 4 5 6; do keys="$keys$(field names.csv "$row" keyPressed)|"; done
    [ "$keys" = '" "|" "|"\0134"|"\x1b"|"M"|' ] || fail "keys named in other cases: $keys"

    # A frame already reached means at once: "+" in frames 18 and 19, then "g" in 20 … 23.
    replay --keys "x 1 18:+*2 18:g*4" --frames 24 --trace at_once.csv
    keys=""
    for row in $(seq 17 24); do keys="$keys$row:$(field at_once.csv "$row" keyPressed) "; done
    [ "$keys" = '17:"" 18:"+" 19:"+" 20:"g" 21:"g" 22:"g" 23:"g" 24:"" ' ] || fail "keys of an earlier frame: $keys"
    replay --keys "x 1 5:+ 3:g" --frames 7 --trace back.csv
    keys=""
    for row in 4 5 6 7; do keys="$keys$row:$(field back.csv "$row" keyPressed) "; done
    [ "$keys" = '4:"" 5:"+" 6:"g" 7:"" ' ] || fail "a frame below the one reached: $keys"

    # --png-aspect 4:3: 640 x 480, each row of the page once or twice, in order.
    replay --keys "x 1" --frames 30 --png native.png
    replay --keys "x 1" --frames 30 --png four.png --png-aspect 4:3
    [ "$(od -An -tx1 -j16 -N8 four.png | tr -d ' \n')" = "00000280000001e0" ] || fail "--png-aspect 4:3 is not 640 x 480"
    # Row r of the 4:3 picture is row floor(r * 350 / 480) of the page: ImageMagick cuts the
    # native picture into its rows and stacks them in that order.
    local rows="" r
    for ((r = 0; r < 480; r++)); do rows="$rows$((r * 350 / 480)),"; done
    convert native.png -crop 640x1 +repage rows.miff
    convert "rows.miff[${rows%,}]" -append expected.png
    [ "$(convert four.png rgb:- | sha256sum)" = "$(convert expected.png rgb:- | sha256sum)" ] ||
        fail "the 4:3 picture is not the page's rows repeated"
}

"case_$case_name" "${@:4}"
if [ "$(failure_count)" != 0 ]; then
    echo "$case_name: $(failure_count) failure(s)"
    exit 1
fi
echo "$case_name: passed"
