#!/usr/bin/env bash
# The real window: camsim on a virtual X server (Xvfb), typed into with xdotool and seen through
# screenshots (ImageMagick). The title and the menu must look as camsim-replay draws them, the
# cam must turn after "1", "h" must freeze the picture under white labels, and both "q" and the
# window's close button must end the program with status 0. Alt+Enter without a window manager
# must show the whole picture centred on the screen, and a second one the window as before; a
# flood of keys, a window of 1 × 1, a hidden window and one minimised by a window manager (twm)
# and restored must not stop it; under the Russian layout
# the physical keys G and Q must switch the graphs and end it, and Caps Lock must show in the title
# and in a band under the picture, in the window and full screen. Both window names must say
# "РАСЧЕТ КУЛАЧКА"; CAMSIM_LANG=en must show the title and the menu as camsim-replay --lang en
# draws them; the cam must turn at about dfi degrees a second by the graph cursor; a renderer
# that fails must be said once and the picture still shown by the processor's way.
# Usage: window_test.sh CAMSIM CAMSIM-REPLAY CLOSE-WINDOW FAILING-RENDERER WORK-FOLDER
set -uo pipefail

camsim=$1 replay=$2 close_window=$3 failing_renderer=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)

# Without the X server or the tools the test is skipped (status 77), saying what is missing.
for tool in Xvfb xdotool import convert compare setxkbmap twm xprop; do
    if ! command -v "$tool" >/dev/null; then
        "$here/../../scripts/install-deps.sh" xvfb xdotool imagemagick x11-utils x11-xkb-utils twm >/dev/null 2>&1
        break
    fi
done
for tool in Xvfb xdotool import convert compare setxkbmap twm xprop; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing and could not be installed"; exit 77; }
done

# Every call on the X server, a window, a picture or another program is bounded by a few
# seconds: on a window that is gone (camsim ended early) import and xdotool --sync would wait
# until the test's own limit, and a fault would cost minutes instead of seconds.
bounded() { timeout -k 1 "$@"; }
import() { bounded 10 import "$@"; }
xdotool() { bounded 10 xdotool "$@"; }
xprop() { bounded 5 xprop "$@"; }
setxkbmap() { bounded 5 setxkbmap "$@"; }
convert() { bounded 20 convert "$@"; }
compare() { bounded 20 compare "$@"; }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

xvfb_pid=""
camsim_pid=""
twm_pid=""
cleanup() {
    [ -n "$camsim_pid" ] && kill "$camsim_pid" 2>/dev/null
    [ -n "$twm_pid" ] && kill "$twm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

# The server picks a free display number and writes it to descriptor 3. Without -noreset it would
# forget a keyboard layout when the last client leaves.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>display.txt 2>xvfb.log &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s display.txt ] && break
    sleep 0.1
done
[ -s display.txt ] || { echo "FAIL: Xvfb did not start: $(cat xvfb.log)"; exit 1; }
export DISPLAY=":$(head -1 display.txt)"

window=""
launch=(env)  # what camsim is started under
# Starts camsim and waits for its window, then gives it the keyboard (no window manager runs).
arguments=()  # and with these arguments
start_camsim() {
    "${launch[@]}" "$camsim" "${arguments[@]}" >"camsim-$1.out" 2>"camsim-$1.err" &
    camsim_pid=$!
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --all --onlyvisible --pid "$camsim_pid" --class camsim 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "FAIL: no camsim window: $(cat "camsim-$1.err")"; exit 1; }
    xdotool windowfocus --sync "$window"
    sleep 0.5
}

# Waits for camsim to end; sets status to its exit status, or "running" after 20 s.
status=""
wait_for_end() {
    status=running
    for _ in $(seq 200); do
        if ! kill -0 "$camsim_pid" 2>/dev/null; then
            wait "$camsim_pid"
            status=$?
            camsim_pid=""
            return
        fi
        sleep 0.1
    done
}

# A picture of the window; camsim gone before it ends the test at once, naming it.
shot() {
    if [ -n "$camsim_pid" ] && ! kill -0 "$camsim_pid" 2>/dev/null; then
        echo "FAIL: camsim ended before the picture $1: $(cat camsim-*.err 2>/dev/null | tail -5)"
        exit 1
    fi
    import -window "$window" "$1.png"
}

# The window shows the 640 × 350 page stretched to 960 × 720: page pixel (x, y) lies at
# (1.5·x, 2.057·y). crop W H X Y takes a rectangle of page pixels.
crop() {
    local w=$1 h=$2 x=$3 y=$4
    echo "$((w * 3 / 2))x$((h * 720 / 350))+$((x * 3 / 2))+$((y * 720 / 350))"
}

# Pixels of about the colour in the rectangle of page pixels.
colour_count() {
    local image=$1 colour=$2
    shift 2
    convert "$image" -crop "$(crop "$@")" +repage -fuzz 12% -fill '#000000' +opaque "$colour" \
        -fill '#FFFFFF' -opaque "$colour" -colorspace Gray -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Pixels that differ between two screenshots in the rectangle of page pixels.
difference() {
    local a=$1 b=$2
    shift 2
    convert "$a" -crop "$(crop "$@")" +repage a-crop.png
    convert "$b" -crop "$(crop "$@")" +repage b-crop.png
    compare -metric AE -fuzz 5% a-crop.png b-crop.png null: 2>&1 | cut -d' ' -f1
}

# The screenshot, brought back to 640 × 350, against the page camsim-replay draws (with the
# options after the keys): the root mean square error is about 0.03 for the same screen and above
# 0.1 for another.
looks_like() {
    local image=$1 keys=$2
    shift 2
    bounded 20 "$replay" --keys "$keys" "$@" --png "replay-${image%.png}.png" || return 1
    convert "$image" -resize '640x350!' small.png
    local error
    error=$(compare -metric RMSE small.png "replay-${image%.png}.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v e="$error" 'BEGIN { exit !(e < 0.06) }' || { echo "error $error"; return 1; }
}

# The window's names as a window manager reads them, decoded: the legacy one (COMPOUND_TEXT,
# Latin-1 or the locale's) and the UTF-8 one.
window_name() { LANG=C.UTF-8 xprop -id "$window" "$1" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'; }
names_say() {
    local name
    for property in WM_NAME _NET_WM_NAME; do
        name=$(window_name "$property")
        [ "$name" = "$1" ] || fail "$2: $property is \"$name\", not \"$1\""
    done
}

# Yellow pixels (the Caps Lock notice) in a rectangle of window or screen pixels, WxH+X+Y.
yellow_in() {
    convert "$1" -crop "$2" +repage -fuzz 12% -fill '#000000' +opaque '#FFFF55' -fill '#FFFFFF' -opaque '#FFFF55' \
        -colorspace Gray -format '%[fx:int(mean*w*h+0.5)]' info:
}

# --- the first run: title, menu, simulation, overlay, "q" --------------------------------
start_camsim keys
names_say "РАСЧЕТ КУЛАЧКА" "the window"
shot title
[ "$(colour_count title.png '#FFFF55' 112 14 240 126)" -gt 300 ] || fail "no yellow title text in row 10, column 31"
looks_like title.png "" || fail "the title does not look as camsim-replay draws it"

xdotool key x
sleep 1
shot menu
looks_like menu.png "x" || fail "the menu does not show after a key"
[ "$(colour_count menu.png '#FFFF55' 232 8 192 72)" -gt 100 ] || fail "no yellow menu item in row 10, column 25"

# Full screen on the bare X server (1280 × 1024): the 4:3 picture 1280 × 960, 32 rows of black
# above and below it. A second Alt+Enter: the window as before.
# The run NAME still shows the grey cam window turning (WHEN says after what), and "q" ends it
# with status 0.
quit_while_turning() {
    shot "$1-1"
    sleep 0.5
    shot "$1-2"
    local changed
    changed=$(difference "$1-1.png" "$1-2.png" 321 331 300 10)
    [ "$changed" -gt 300 ] 2>/dev/null || fail "$2 the cam window did not change ($changed pixels)"
    [ "$(colour_count "$1-2.png" '#555555' 100 100 400 200)" -gt 5000 ] || fail "$2 no grey cam window"
    xdotool key q
    wait_for_end
    [ "$status" = 0 ] || fail "\"q\" $2 ended camsim with status $status: $(cat "camsim-$1.err")"
}

geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
position() { xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}'; }
placed=$(position)
xdotool key alt+Return
sleep 1
[ "$(geometry)" = 1280x1024 ] || fail "Alt+Enter: the window is $(geometry), not the screen's 1280x1024"
import -window root fullscreen.png
convert fullscreen.png -crop 1280x960+0+32 +repage fullscreen-picture.png
looks_like fullscreen-picture.png "x" || fail "full screen does not show the whole menu"
for bar in 1280x32+0+0 1280x32+0+992; do
    lit=$(convert fullscreen.png -crop "$bar" +repage -threshold 1% -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$lit" = 0 ] || fail "full screen: $lit lit pixels in the bar $bar"
done
# Caps Lock full screen: the notice in a band of 40 rows at the bottom, the picture above it.
xdotool key Caps_Lock
sleep 1
import -window root fullscreen-caps.png
[ "$(yellow_in fullscreen-caps.png 1280x40+0+984)" -gt 300 ] || fail "full screen with Caps Lock: no notice at the bottom"
convert fullscreen-caps.png -crop 1280x960+0+12 +repage fullscreen-caps-picture.png
looks_like fullscreen-caps-picture.png "x" || fail "full screen with Caps Lock does not show the whole menu above the band"
xdotool key Caps_Lock
sleep 1
import -window root fullscreen-after.png
[ "$(yellow_in fullscreen-after.png 1280x32+0+992)" = 0 ] || fail "full screen: the notice stays after Caps Lock is off"
# The keypad's Enter with Alt switches back as Alt+Return does.
xdotool key alt+KP_Enter
sleep 1
[ "$(geometry)" = 960x720 ] || fail "the second Alt+Enter left the window at $(geometry), not 960x720"
[ "$(position)" = "$placed" ] || fail "the second Alt+Enter left the window at $(position), not where it was ($placed)"
shot windowed
looks_like windowed.png "x" || fail "after full screen the window does not show the menu as before"

# With the initial parameters the cam is a circle about its own centre; the trochoid ("5")
# shows the turning plainly.
xdotool key 1
sleep 0.5
xdotool key 5
sleep 0.5
shot running-1
sleep 0.5
shot running-2
changed=$(difference running-1.png running-2.png 321 331 300 10)
[ "$changed" -gt 300 ] 2>/dev/null || fail "the cam window did not change between two screenshots ($changed pixels)"
[ "$(colour_count running-2.png '#555555' 100 100 400 200)" -gt 5000 ] || fail "no grey cam window"

# The graph cursor (light grey, half a page pixel per degree of the angle) in a screenshot: the
# window column of the graph window (page pixels 0 … 179, rows 241 … 339) with most of its pixels
# in the cursor's grey; -1 where none has half (at 359 degrees it lies under the window's frame).
cursor_column() {
    convert "$1" -crop "$(crop 180 99 0 241)" +repage -fuzz 12% -fill '#FFFFFF' -opaque '#AAAAAA' \
        -fill '#000000' +opaque '#FFFFFF' -colorspace Gray -scale "$((180 * 3 / 2))x1!" -depth 16 txt:- |
        awk -F'[,:() ]+' 'NR > 1 && $3 + 0 > best { best = $3 + 0; x = $1 }
                          END { print (best > 65535 / 2 ? x : -1) }'
}
# The degrees turned over about 2.5 s, read every quarter second, between readings that follow
# one another: dfi is 30 at the start. A window column is two thirds of a page pixel, a third of
# a degree.
column=-1 turned=0 readings=0 elapsed=0 before=""
for _ in $(seq 10); do
    at=$(date +%s.%N)
    import -window "$window" cursor.png
    next=$(cursor_column cursor.png)
    if [ "$next" -ge 0 ] && [ "$column" -ge 0 ]; then
        turned=$((turned + ((next - column) * 4 / 3 % 360 + 360) % 360))
        elapsed=$(awk -v e="$elapsed" -v a="$before" -v b="$at" 'BEGIN { print e + b - a }')
        readings=$((readings + 1))
    fi
    column=$next before=$at
    sleep 0.25
done
speed=$(awk -v d="$turned" -v e="$elapsed" 'BEGIN { if (e > 0) printf "%.1f", d / e; else print -1 }')
echo "the cam turned $turned degrees in $readings steps of the graph cursor: $speed degrees a second (dfi 30)"
awk -v v="$speed" 'BEGIN { exit !(v >= 20 && v <= 45) }' ||
    fail "the cam turns at $speed degrees a second by the graph cursor, not about dfi's 30"

xdotool key h
sleep 1
shot overlay-1
sleep 0.5
shot overlay-2
[ "$(colour_count overlay-2.png '#FFFFFF' 216 8 392 320)" -gt 200 ] || fail "no white return hint in row 41, column 50"
frozen=$(difference overlay-1.png overlay-2.png 640 350 0 0)
[ "$frozen" = 0 ] || fail "the picture moved under the overlay ($frozen pixels)"

xdotool key space
sleep 0.5
xdotool key q
wait_for_end
[ "$status" = 0 ] || fail "\"q\" ended camsim with status $status: $(cat camsim-keys.err)"

# --- the second run: the window's close button ------------------------------------------
start_camsim close
xdotool key x
sleep 0.3
xdotool key 1
sleep 0.5
bounded 5 "$close_window" "$window" || fail "the close request could not be sent"
wait_for_end
[ "$status" = 0 ] || fail "the close button ended camsim with status $status: $(cat camsim-close.err)"

# --- the third run: a flood of keys, a window of 1 × 1, a hidden window ---------------------
memory() { awk '/^VmRSS/ {print $2}' "/proc/$camsim_pid/status"; }  # KiB
start_camsim flood
xdotool key x
sleep 0.3
xdotool key 1
sleep 0.5
xdotool key 5  # the trochoid, which shows the turning
sleep 1
before=$(memory)
keys=()
for _ in $(seq 2000); do keys+=(x); done
xdotool key --delay 0 "${keys[@]}"
sleep 2  # the simulation reads one key per frame; the queue drops what it cannot hold
kill -0 "$camsim_pid" 2>/dev/null || fail "camsim ended during the flood of keys"
xdotool windowsize "$window" 1 1
sleep 1
xdotool windowsize "$window" 960 720
sleep 1
xdotool windowunmap "$window"  # what minimising does without a window manager
sleep 1
xdotool windowmap "$window"
xdotool windowfocus --sync "$window"
sleep 1
after=$(memory)
[ $((after - before)) -lt 4096 ] || fail "memory grew from $before KiB to $after KiB over the flood and the resizing"
quit_while_turning flood "after the flood and the resizing"

# --- the fourth run: the Russian layout ---------------------------------------------------
setxkbmap ru
start_camsim russian
xdotool key space
sleep 0.3
xdotool key 1
sleep 1
shot velocities
xdotool key Cyrillic_pe  # the physical key G
sleep 1
shot accelerations
# "Скорость" or "Ускорение" above the graph window: row 30, column 10.
switched=$(difference velocities.png accelerations.png 80 8 72 232)
[ "$switched" -gt 50 ] 2>/dev/null || fail "п (the key G) did not switch the graphs ($switched pixels)"
caps_title() { xdotool search --all --pid "$camsim_pid" --name ' - Caps Lock$' 2>/dev/null | head -1; }
xdotool key Caps_Lock
sleep 0.5
[ -n "$(caps_title)" ] || fail "Caps Lock on: the title does not say so"
names_say "РАСЧЕТ КУЛАЧКА - Caps Lock" "Caps Lock on"
# In the window of 960 × 720 the notice takes a band of 40 rows under the picture.
shot caps
[ "$(yellow_in caps.png 960x40+0+680)" -gt 300 ] || fail "Caps Lock on: no notice under the picture in the window"
xdotool key Cyrillic_shorti  # Й with Caps Lock: "Q", not "q"
sleep 1
kill -0 "$camsim_pid" 2>/dev/null || fail "Й with Caps Lock (Q) ended camsim"
xdotool key Caps_Lock
sleep 0.5
[ -z "$(caps_title)" ] || fail "Caps Lock off: the title still names it"
names_say "РАСЧЕТ КУЛАЧКА" "Caps Lock off"
shot caps-off
[ "$(yellow_in caps-off.png 960x40+0+680)" = 0 ] || fail "Caps Lock off: the notice stays"
xdotool key Cyrillic_shorti  # й: "q"
wait_for_end
[ "$status" = 0 ] || fail "й (the key Q) ended camsim with status $status: $(cat camsim-russian.err)"
setxkbmap us

# --- a start value: camsim --set graphMode=1 starts with the accelerations' graphs ----------
arguments=(--set graphMode=1)
start_camsim started
xdotool key space
sleep 0.3
xdotool key 1
sleep 1
shot started
# The word above the graph window, as in the Russian run's pictures of both graphs.
[ "$(difference started.png accelerations.png 80 8 72 232)" -lt 20 ] 2>/dev/null &&
    [ "$(difference started.png velocities.png 80 8 72 232)" -gt 50 ] 2>/dev/null ||
    fail "with --set graphMode=1 the graphs are not the accelerations' from the start"
xdotool key q
wait_for_end
[ "$status" = 0 ] || fail "q after --set graphMode=1 ended camsim with status $status: $(cat camsim-started.err)"
arguments=()

# --- the fifth run: SDL's renderer fails at every copy ------------------------------------
launch=(env CAMSIM_RENDERER=accelerated LD_PRELOAD="$failing_renderer")
start_camsim failing
shot failing-title
looks_like failing-title.png "" || fail "with a failing renderer the title does not show"
xdotool key x
sleep 1
shot failing-menu
looks_like failing-menu.png "x" || fail "with a failing renderer the menu does not show"
xdotool key 4
wait_for_end
[ "$status" = 0 ] || fail "\"4\" with a failing renderer ended camsim with status $status"
said=$(grep -c "renderer failed (refused by the window test); drawing with the processor" camsim-failing.err)
[ "$said" = 1 ] || fail "a failing renderer was said $said times, not once: $(head -3 camsim-failing.err)"
launch=(env)

# --- the English run: CAMSIM_LANG=en ---------------------------------------------------------
launch=(env CAMSIM_LANG=en)
start_camsim english
shot english-title
looks_like english-title.png "" --lang en || fail "with CAMSIM_LANG=en the title does not look as camsim-replay --lang en draws it"
# The program's name in the frame, x 240 … 351, y 126 … 139: other letters than in Russian.
[ "$(difference title.png english-title.png 112 14 240 126)" -gt 100 ] || fail "with CAMSIM_LANG=en the title's name is the Russian one"
xdotool key x
sleep 1
shot english-menu
looks_like english-menu.png "x" --lang en || fail "with CAMSIM_LANG=en the menu does not look as camsim-replay --lang en draws it"
xdotool key 4
wait_for_end
[ "$status" = 0 ] || fail "\"4\" in the English menu ended camsim with status $status: $(cat camsim-english.err)"
[ ! -s camsim-english.err ] || fail "CAMSIM_LANG=en was complained of: $(head -1 camsim-english.err)"
launch=(env)

# --- the sixth run: minimised and restored by a window manager -----------------------------
# twm with the X server's built-in font (it finds no other here) and without asking where to
# place a new window.
printf '%s\n' RandomPlacement 'TitleFont "fixed"' 'ResizeFont "fixed"' 'MenuFont "fixed"' \
    'IconFont "fixed"' 'IconManagerFont "fixed"' >twmrc
twm -f twmrc >twm.log 2>&1 &
twm_pid=$!
sleep 1
kill -0 "$twm_pid" 2>/dev/null || fail "twm did not start: $(tail -1 twm.log)"
start_camsim managed
xdotool key x
sleep 0.3
xdotool key 1
sleep 0.5
xdotool key 5
sleep 0.5
timeout 10 xdotool windowminimize --sync "$window" || fail "twm did not minimise the window"
sleep 1
[ -z "$(xdotool search --all --onlyvisible --pid "$camsim_pid" 2>/dev/null)" ] || fail "the minimised window is still shown"
kill -0 "$camsim_pid" 2>/dev/null || fail "camsim ended while minimised"
xdotool windowmap --sync "$window"
xdotool windowfocus --sync "$window"
sleep 1
quit_while_turning managed "after restoring"
kill "$twm_pid" 2>/dev/null
twm_pid=""

# A signal ends camsim by the signal, not as if "q" was pressed (status 0). A job in the
# background of a script ignores SIGINT unless told otherwise.
launch=(env --default-signal=INT)
for signal in TERM:143 INT:130; do
    start_camsim "signal-${signal%:*}"
    kill -s "${signal%:*}" "$camsim_pid"
    wait_for_end
    [ "$status" = "${signal#*:}" ] || fail "SIG${signal%:*} ended camsim with status $status, not ${signal#*:}"
done

if [ "$failures" -ne 0 ]; then
    echo "window test: $failures failure(s); screenshots in $work"
    exit 1
fi
echo "window test: passed"
