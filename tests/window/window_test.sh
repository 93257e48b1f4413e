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
for tool in Xvfb xdotool import convert setxkbmap twm xprop; do
    if ! command -v "$tool" >/dev/null; then
        "$here/../../scripts/install-deps.sh" xvfb xdotool imagemagick x11-utils x11-xkb-utils twm >/dev/null 2>&1
        break
    fi
done
for tool in Xvfb xdotool import convert setxkbmap twm xprop; do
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

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
# The runs go in three groups side by side, each with its own X server and folder. A fault that
# leaves nothing more to see ends its group.
source "$here/../failures.sh" "$work/failures.txt"
fatal() {
    fail "$@"
    exit 1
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

# The server picks a free display number and writes it to descriptor 3. Without -noreset it would
# forget a keyboard layout when the last client leaves.
start_server() {
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>display.txt 2>xvfb.log &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s display.txt ] && break
        sleep 0.1
    done
    [ -s display.txt ] || fatal "Xvfb did not start: $(cat xvfb.log)"
    export DISPLAY=":$(head -1 display.txt)"
}

# Runs CHECK… at once and then every 0.02 s until it succeeds, for at most 10 s; then fails
# naming WHAT. A camsim that ends meanwhile ends the test at once, naming what was waited for.
wait_for() {
    local what=$1
    shift
    local until=$((${EPOCHREALTIME//[!0-9]/} + 10000000))
    while ! "$@"; do
        if [ -n "$camsim_pid" ] && ! kill -0 "$camsim_pid" 2>/dev/null; then
            fatal "camsim ended while the test waited for this: $what: $(cat camsim-*.err 2>/dev/null | tail -5)"
        fi
        [ "${EPOCHREALTIME//[!0-9]/}" -lt "$until" ] || { fail "$what (waited 10 s)"; return 1; }
        sleep 0.02
    done
}

window=""
launch=(env)  # what camsim is started under
arguments=()  # and with these arguments
# Starts camsim and waits for its window and its first picture, then gives it the keyboard (no
# window manager runs). The window is looked for again until the picture shows: SDL makes a new
# one when it sets the first one up for OpenGL.
start_camsim() {
    "${launch[@]}" "$camsim" "${arguments[@]}" >"camsim-$1.out" 2>"camsim-$1.err" &
    camsim_pid=$!
    window=""
    wait_for "a camsim window" camsim_window || fatal "no camsim window: $(cat "camsim-$1.err")"
    wait_for "the first picture of the run $1" first_picture "$1-first"
    xdotool windowfocus --sync "$window"
}
camsim_window() {
    window=$(xdotool search --all --onlyvisible --pid "$camsim_pid" --class camsim 2>/dev/null | head -1)
    [ -n "$window" ]
}
first_picture() { camsim_window && lit "$1" 2>/dev/null; }

# Waits for camsim to end; sets status to its exit status, or "running" after 20 s.
status=""
wait_for_end() {
    status=running
    for _ in $(seq 1000); do
        if ! kill -0 "$camsim_pid" 2>/dev/null; then
            wait "$camsim_pid"
            status=$?
            camsim_pid=""
            return
        fi
        sleep 0.02
    done
}

# A picture of the window; camsim gone before it ends the test at once, naming it.
shot() {
    if [ -n "$camsim_pid" ] && ! kill -0 "$camsim_pid" 2>/dev/null; then
        fatal "camsim ended before the picture $1: $(cat camsim-*.err 2>/dev/null | tail -5)"
    fi
    import -window "$window" "$1.png"
}

# A picture of the window with more than a thousand pixels that are not black.
lit() {
    shot "$1"
    [ "$(convert "$1.png" -threshold 1% -format '%[fx:int(mean*w*h+0.5)]' info:)" -gt 1000 ] 2>/dev/null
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
    convert "$a" "$b" -crop "$(crop "$@")" +repage -fuzz 5% -metric AE -compare -format '%[distortion]' info:
}

# The screenshot, brought back to 640 × 350, against the page camsim-replay draws (with the
# options after the keys, made once for each picture's name): the root mean square error is about
# 0.03 for the same screen and above 0.1 for another; error keeps the last one.
error=""
looks_like() {
    local image=$1 keys=$2
    shift 2
    local drawn="replay-${image%.png}.png"
    [ -s "$drawn" ] || bounded 20 "$replay" --keys "$keys" "$@" --png "$drawn" || return 1
    error=$(convert "$image" -resize '640x350!' "$drawn" -metric RMSE -compare -format '%[distortion]' info:)
    awk -v e="$error" 'BEGIN { exit !(e < 0.06) }'
}
# The window's picture NAME as camsim-replay draws the keys (and options).
shows() {
    local name=$1
    shift
    shot "$name" && looks_like "$name.png" "$@"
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

# The grey cam window in the picture NAME.
cam_shown() {
    shot "$1"
    [ "$(colour_count "$1.png" '#555555' 100 100 400 200)" -gt 5000 ] 2>/dev/null
}
# The cam window of the picture NAME-2 differs from that of NAME-1 in more than 300 pixels: the
# cam has turned.
turned() {
    shot "$1-2"
    [ "$(difference "$1-1.png" "$1-2.png" 321 331 300 10)" -gt 300 ] 2>/dev/null
}
# The picture NAME-2 differs from NAME-1: a frame that shows something new has been drawn.
changed() {
    shot "$1-2"
    [ "$(difference "$1-1.png" "$1-2.png" 640 350 0 0)" -gt 0 ] 2>/dev/null
}
# The simulation after the keys that lead to it from the title, and a picture of it, NAME-1.
into_simulation() {
    xdotool key "$2"
    wait_for "the menu after a key, run $1" shows "$1-menu" x
    xdotool key 1
    wait_for "the grey cam window after \"1\", run $1" cam_shown "$1-1"
}

# --- the first run: title, menu, simulation, overlay, "q" --------------------------------
# The run NAME still shows the grey cam window turning (WHEN says after what), and "q" ends it
# with status 0.
quit_while_turning() {
    wait_for "$2 the grey cam window" cam_shown "$1-1"
    wait_for "$2 the cam window to change" turned "$1"
    xdotool key q
    wait_for_end
    [ "$status" = 0 ] || fail "\"q\" $2 ended camsim with status $status: $(cat "camsim-$1.err")"
}
# Full screen on the bare X server (1280 × 1024): the 4:3 picture 1280 × 960, 32 rows of black
# above and below it. A second Alt+Enter: the window as before.
geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
position() { xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}'; }
geometry_is() { [ "$(geometry)" = "$1" ]; }
# The screen's picture NAME, and the menu in its part of 1280 × 960 at the row TOP.
screen_shows_menu() {
    import -window root "$1.png"
    convert "$1.png" -crop "1280x960+0+$2" +repage "$1-picture.png"
    looks_like "$1-picture.png" x
}
caps_full_screen() {
    screen_shows_menu fullscreen-caps 12 && [ "$(yellow_in fullscreen-caps.png 1280x40+0+984)" -gt 300 ]
}
no_caps_band() {
    import -window root fullscreen-after.png
    [ "$(yellow_in fullscreen-after.png 1280x32+0+992)" = 0 ]
}
# The graph cursor (light grey, half a page pixel per degree of the angle) in a screenshot: the
# window column of the graph window (page pixels 0 … 179, rows 241 … 339) with most of its pixels
# in the cursor's grey; -1 where none has half (at 359 degrees it lies under the window's frame).
cursor_column() {
    convert "$1" -crop "$(crop 180 99 0 241)" +repage -fuzz 12% -fill '#FFFFFF' -opaque '#AAAAAA' \
        -fill '#000000' +opaque '#FFFFFF' -colorspace Gray -scale "$((180 * 3 / 2))x1!" -depth 16 txt:- |
        awk -F'[,:() ]+' 'NR > 1 && $3 + 0 > best { best = $3 + 0; x = $1 }
                          END { print (best > 65535 / 2 ? x : -1) }'
}
overlay_shown() {
    shot "$1"
    [ "$(colour_count "$1.png" '#FFFFFF' 216 8 392 320)" -gt 200 ] 2>/dev/null
}
overlay_gone() { ! overlay_shown "$1"; }
run_keys() {
    start_camsim keys
    names_say "РАСЧЕТ КУЛАЧКА" "the window"
    wait_for "the title as camsim-replay draws it" shows title ""
    [ "$(colour_count title.png '#FFFF55' 112 14 240 126)" -gt 300 ] || fail "no yellow title text in row 10, column 31"

    xdotool key x
    wait_for "the menu after a key" shows menu x
    [ "$(colour_count menu.png '#FFFF55' 232 8 192 72)" -gt 100 ] || fail "no yellow menu item in row 10, column 25"

    placed=$(position)
    xdotool key alt+Return
    wait_for "Alt+Enter: the window at the screen's 1280x1024" geometry_is 1280x1024
    wait_for "full screen: the whole menu" screen_shows_menu fullscreen 32
    for bar in 1280x32+0+0 1280x32+0+992; do
        lit=$(convert fullscreen.png -crop "$bar" +repage -threshold 1% -format '%[fx:int(mean*w*h+0.5)]' info:)
        [ "$lit" = 0 ] || fail "full screen: $lit lit pixels in the bar $bar"
    done
    # Caps Lock full screen: the notice in a band of 40 rows at the bottom, the whole menu above it.
    xdotool key Caps_Lock
    wait_for "full screen with Caps Lock: the notice at the bottom and the whole menu above the band" caps_full_screen
    xdotool key Caps_Lock
    wait_for "full screen: the notice to go with Caps Lock off" no_caps_band
    # The keypad's Enter with Alt switches back as Alt+Return does.
    xdotool key alt+KP_Enter
    wait_for "the second Alt+Enter: the window at 960x720" geometry_is 960x720
    [ "$(position)" = "$placed" ] || fail "the second Alt+Enter left the window at $(position), not where it was ($placed)"
    wait_for "after full screen the window showing the menu as before" shows windowed x

    # With the initial parameters the cam is a circle about its own centre; the trochoid ("5")
    # shows the turning plainly.
    xdotool key 1
    wait_for "the grey cam window after \"1\"" cam_shown running-1
    xdotool key 5
    wait_for "the cam window to change after \"5\"" turned running && cp running-2.png running-1.png
    wait_for "the cam window to change while the cam turns" turned running

    # The degrees turned between readings that follow one another, read as fast as the screenshots
    # come until they span 1.5 s of the clock (a speed is taken over a stretch of time): dfi is 30 at
    # the start. A window column is two thirds of a page pixel, a third of a degree. The program's
    # first 20 frames turn dfi degrees each, before its first estimate of the frame rate: the stretch
    # starts at the first step of at most 15 degrees. A reading is placed midway through its
    # screenshot; one that took over 0.3 s (a busy machine) is not placed well enough, and the next
    # reading starts a new step.
    column=-1 turned=0 readings=0 elapsed=0 before="" settled=0
    for _ in $(seq 100); do
        start=$(date +%s.%N)
        import -window "$window" cursor.png
        end=$(date +%s.%N)
        next=$(cursor_column cursor.png)
        at=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", (a + b) / 2 }')
        if awk -v a="$start" -v b="$end" 'BEGIN { exit !(b - a > 0.3) }'; then
            next=-1
        elif [ "$next" -ge 0 ] && [ "$column" -ge 0 ]; then
            step=$((((next - column) * 4 / 3 % 360 + 360) % 360))
            [ "$step" -le 15 ] && settled=1
            if [ "$settled" = 1 ]; then
                turned=$((turned + step))
                elapsed=$(awk -v e="$elapsed" -v a="$before" -v b="$at" 'BEGIN { print e + b - a }')
                readings=$((readings + 1))
            fi
        fi
        column=$next before=$at
        awk -v e="$elapsed" 'BEGIN { exit !(e >= 1.5) }' && break
    done
    speed=$(awk -v d="$turned" -v e="$elapsed" 'BEGIN { if (e > 0) printf "%.1f", d / e; else print -1 }')
    echo "the cam turned $turned degrees in $readings steps of the graph cursor: $speed degrees a second (dfi 30)"
    awk -v v="$speed" 'BEGIN { exit !(v >= 20 && v <= 45) }' ||
        fail "the cam turns at $speed degrees a second by the graph cursor, not about dfi's 30"

    xdotool key h
    wait_for "the white return hint in row 41, column 50" overlay_shown overlay-1
    # A frozen picture has no state to wait for: in 0.2 s a turning cam moves 6 degrees, which shows.
    sleep 0.2
    shot overlay-2
    frozen=$(difference overlay-1.png overlay-2.png 640 350 0 0)
    [ "$frozen" = 0 ] || fail "the picture moved under the overlay ($frozen pixels)"

    xdotool key space
    wait_for "the simulation again after Space" overlay_gone overlay-3
    xdotool key q
    wait_for_end
    [ "$status" = 0 ] || fail "\"q\" ended camsim with status $status: $(cat camsim-keys.err)"
}

# --- the second run: a flood of keys, a window of 1 × 1, a hidden window --------------------
memory() { awk '/^VmRSS/ {print $2}' "/proc/$camsim_pid/status"; }  # KiB
run_flood() {
    start_camsim flood
    into_simulation flood x
    xdotool key 5  # the trochoid, which shows the turning
    wait_for "the cam window to change after \"5\"" turned flood
    before=$(memory)
    keys=()
    for _ in $(seq 2000); do keys+=(x); done
    xdotool key --delay 0 "${keys[@]}"
    # The simulation reads one key per frame and the queue drops what it cannot hold; a turned cam is
    # frames drawn after the flood came in.
    cp flood-2.png flood-1.png
    wait_for "the cam window to change after the flood of keys" turned flood
    xdotool windowsize --sync "$window" 1 1
    # A window of 1 × 1 shows no state to wait for: 0.2 s is some frames drawn into it.
    sleep 0.2
    xdotool windowsize --sync "$window" 960 720
    wait_for "the grey cam window at 960 × 720 after 1 × 1" cam_shown flood-1
    xdotool windowunmap --sync "$window"  # what minimising does without a window manager
    # Nor does a hidden window: 0.2 s is some frames while it is hidden.
    sleep 0.2
    kill -0 "$camsim_pid" 2>/dev/null || fail "camsim ended while its window was hidden"
    xdotool windowmap --sync "$window"
    xdotool windowfocus --sync "$window"
    wait_for "the cam window to change after the window was shown again" turned flood
    after=$(memory)
    [ $((after - before)) -lt 4096 ] || fail "memory grew from $before KiB to $after KiB over the flood and the resizing"
    quit_while_turning flood "after the flood and the resizing"
}

# --- the third run: the Russian layout ----------------------------------------------------
# "Скорость" or "Ускорение" above the graph window (row 30, column 10) of the picture NAME differs
# from that of the picture OTHER.
word_differs() {
    shot "$1"
    [ "$(difference "$2" "$1.png" 80 8 72 232)" -gt 50 ] 2>/dev/null
}
caps_title() { xdotool search --all --pid "$camsim_pid" --name ' - Caps Lock$' 2>/dev/null | head -1; }
caps_named() { [ -n "$(caps_title)" ]; }
caps_unnamed() { [ -z "$(caps_title)" ]; }
# In the window of 960 × 720 the notice takes a band of 40 rows under the picture: its yellow
# pixels in the picture NAME compared (TEST, NUMBER).
caps_band() {
    shot "$1"
    [ "$(yellow_in "$1.png" 960x40+0+680)" "$2" "$3" ] 2>/dev/null
}
run_russian() {
    setxkbmap ru
    start_camsim russian
    into_simulation russian space
    cp russian-1.png velocities.png
    xdotool key Cyrillic_pe  # the physical key G
    wait_for "п (the key G) to switch the graphs" word_differs accelerations velocities.png
    xdotool key Caps_Lock
    wait_for "Caps Lock on: the title to say so" caps_named
    names_say "РАСЧЕТ КУЛАЧКА - Caps Lock" "Caps Lock on"
    wait_for "Caps Lock on: the notice under the picture in the window" caps_band caps -gt 300
    # Й with Caps Lock: "Q", not "q". Keys are read in order: a picture that changes after the notice
    # has gone is a frame after it.
    xdotool key Cyrillic_shorti
    xdotool key Caps_Lock
    wait_for "Caps Lock off: the title to stop naming it" caps_unnamed
    names_say "РАСЧЕТ КУЛАЧКА" "Caps Lock off"
    wait_for "Caps Lock off: the notice to go" caps_band caps-off-1 = 0
    wait_for "frames after Й with Caps Lock (Q)" changed caps-off
    xdotool key Cyrillic_shorti  # й: "q"
    wait_for_end
    [ "$status" = 0 ] || fail "й (the key Q) ended camsim with status $status: $(cat camsim-russian.err)"
    setxkbmap us
}

# --- the fourth run: a start value and the window's close button --------------------------
# camsim --set graphMode=1 starts with the accelerations' graphs: the word above the graph window,
# as in the Russian run's pictures of both graphs. The close request ends it with status 0.
accelerations_word() {
    shot started
    [ "$(difference started.png accelerations.png 80 8 72 232)" -lt 20 ] 2>/dev/null &&
        [ "$(difference started.png velocities.png 80 8 72 232)" -gt 50 ] 2>/dev/null
}
run_started() {
    arguments=(--set graphMode=1)
    start_camsim started
    into_simulation started space
    wait_for "with --set graphMode=1 the accelerations' graphs from the start" accelerations_word
    bounded 5 "$close_window" "$window" || fail "the close request could not be sent"
    wait_for_end
    [ "$status" = 0 ] || fail "the close button ended camsim with status $status: $(cat camsim-started.err)"
    arguments=()
}

# --- the fifth run: SDL's renderer fails at every copy ------------------------------------
run_failing() {
    launch=(env CAMSIM_RENDERER=accelerated LD_PRELOAD="$failing_renderer")
    start_camsim failing
    wait_for "with a failing renderer the title" shows failing-title ""
    xdotool key x
    wait_for "with a failing renderer the menu" shows failing-menu x
    xdotool key 4
    wait_for_end
    [ "$status" = 0 ] || fail "\"4\" with a failing renderer ended camsim with status $status"
    said=$(grep -c "renderer failed (refused by the window test); drawing with the processor" camsim-failing.err)
    [ "$said" = 1 ] || fail "a failing renderer was said $said times, not once: $(head -3 camsim-failing.err)"
    launch=(env)
}

# --- the sixth run: CAMSIM_LANG=en ----------------------------------------------------------
run_english() {
    launch=(env CAMSIM_LANG=en)
    start_camsim english
    wait_for "with CAMSIM_LANG=en the title as camsim-replay --lang en draws it" shows english-title "" --lang en
    names_say "CAM KINEMATICS" "with CAMSIM_LANG=en the window"
    # The program's name in the frame, x 240 … 351, y 126 … 139: other letters than in Russian.
    [ "$(difference title.png english-title.png 112 14 240 126)" -gt 100 ] || fail "with CAMSIM_LANG=en the title's name is the Russian one"
    xdotool key x
    wait_for "with CAMSIM_LANG=en the menu as camsim-replay --lang en draws it" shows english-menu x --lang en
    xdotool key 4
    wait_for_end
    [ "$status" = 0 ] || fail "\"4\" in the English menu ended camsim with status $status: $(cat camsim-english.err)"
    [ ! -s camsim-english.err ] || fail "CAMSIM_LANG=en was complained of: $(head -1 camsim-english.err)"
    launch=(env)
}

# --- the seventh run: minimised and restored by a window manager ---------------------------
framed() {
    kill -0 "$twm_pid" 2>/dev/null &&
        bounded 5 xwininfo -tree -id "$window" | grep -q '^ *Parent window id: ' &&
        ! bounded 5 xwininfo -tree -id "$window" | grep -q '^ *Parent window id: .*(the root window)'
}
hidden() { [ -z "$(xdotool search --all --onlyvisible --pid "$camsim_pid" 2>/dev/null)" ]; }
# A camsim that hangs on its X server (stopped here) ends at the second SIGTERM: the first one's
# handler gives the signal back its default action, whether or not the window could be closed.
catches_term() { (((0x$(awk '$1 == "SigCgt:" { print $2 }' "/proc/$camsim_pid/status" 2>/dev/null || echo 0) >> 14) & 1)); }
handler_ran() { ! kill -0 "$camsim_pid" 2>/dev/null || ! catches_term; }
run_managed() {
    # twm with the X server's built-in font (it finds no other here) and without asking where to
    # place a new window. It manages the window once it has put it into a frame of its own.
    printf '%s\n' RandomPlacement 'TitleFont "fixed"' 'ResizeFont "fixed"' 'MenuFont "fixed"' \
        'IconFont "fixed"' 'IconManagerFont "fixed"' >twmrc
    twm -f twmrc >twm.log 2>&1 &
    twm_pid=$!
    start_camsim managed
    wait_for "twm to put the window into its frame" framed || echo "twm: $(tail -1 twm.log)"
    into_simulation managed x
    xdotool key 5
    wait_for "the cam window to change after \"5\"" turned managed
    timeout 10 xdotool windowminimize --sync "$window" || fail "twm did not minimise the window"
    wait_for "the minimised window to be hidden" hidden
    kill -0 "$camsim_pid" 2>/dev/null || fail "camsim ended while minimised"
    xdotool windowmap --sync "$window"
    xdotool windowfocus --sync "$window"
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

    start_camsim "hung"
    kill -STOP "$xvfb_pid"
    kill -TERM "$camsim_pid"
    wait_for "SIGTERM's default action back after the first one, the X server stopped" handler_ran
    kill -TERM "$camsim_pid" 2>/dev/null
    wait_for_end
    kill -CONT "$xvfb_pid"
    [ "$status" = 143 ] || fail "two SIGTERMs to a camsim on a stopped X server: status $status, not 143"
}

# Three groups side by side, each on an X server of its own in a folder of its own: the English
# run compares its title with the first run's, the start value's run its graphs' word with the
# Russian run's. What each group printed follows in their order.
group() { # NAME RUN...
    local name=$1 run
    shift
    mkdir "$name" && cd "$name" || exit 1
    trap cleanup EXIT
    start_server
    for run in "$@"; do "$run"; done
}
(group screens run_keys run_english) >screens.txt 2>&1 &
(group flood run_flood run_failing) >flood.txt 2>&1 &
(group layout run_russian run_started run_managed) >layout.txt 2>&1 &
wait
cat screens.txt flood.txt layout.txt
if [ "$(failure_count)" != 0 ]; then
    echo "window test: $(failure_count) failure(s); screenshots in $work"
    exit 1
fi
echo "window test: passed"
