#!/usr/bin/env bash
# Draws the simulation screen as camsim-replay shows it (640 x 480, 4:3) on a larger canvas and
# labels its parts in English, with a line from each label to its part. The parts that move
# (the pole, the centre, the contact point, the trajectory, the cursor) are found from the run's
# own trace and history, so the labels follow the picture.
# Usage: scripts/label-screen.sh TOOL OUTPUT.png   (ImageMagick's convert, DejaVu Sans)
set -euo pipefail

tool=$1
output=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The scene of README's first picture: an elongated cam about a moved pole, drawn 1.1^10 larger.
"$tool" --keys "x 1 60:space*7 70:+*10" --set M=3 --set N=1.5 --set AlphaP=1.5 --set BettaP=1 \
    --frames 900 --page drawn --png-aspect 4:3 --png "$work/screen.png" \
    --trace "$work/trace.csv" --history "$work/history.csv"

# The canvas is 4:3 as well; the screen sits at (LEFT, TOP) in it.
readonly WIDTH=1320 HEIGHT=990 LEFT=340 TOP=240
readonly FONT=DejaVu-Sans SIZE=14

# One line per label: group, target x, target y (canvas pixels), text. Screen pixels (x, y) of the
# 640 x 350 page land at (LEFT + x, TOP + y * 480 / 350).
awk -F, -v left=$LEFT -v top=$TOP '
    function sx(x) { return left + x }
    function sy(y) { return top + y * 480 / 350 }
    # A point of the mechanism, by the cam window'"'"'s scale: X = 465 + 10·B·x, Y = 175 − 10·B·y.
    function mx(x) { return sx(465 + 10 * B * x) }
    function my(y) { return sy(175 - 10 * B * y) }
    # The middle of text row r (8 pixels a row).
    function row(r) { return sy(8 * (r - 1) + 4) }
    FILENAME ~ /trace/ && FNR == 1 { for (i = 1; i <= NF; i++) field[$i] = i; next }
    FILENAME ~ /trace/ { for (name in field) last[name] = $field[name]; next }
    FILENAME ~ /history/ && FNR > 1 { xkt[$1] = $2; ykt[$1] = $3; hx[$1] = $6; hy[$1] = $7 }
    END {
        A = last["A"]; B = last["B"]; deg = last["deg"]; Fi = last["Fi"]; M = last["M"]
        print "left", sx(1), row(3), "Fi: the angle of the cam, in whole degrees"
        print "left", sx(1), row(4), "dfi: its speed, degrees a second"
        print "left", sx(1), row(5), "the pole P: AlphaP, BettaP"
        print "left", sx(1), row(6), "the cam centre C at Fi = 0: AlphaC, BettaC"
        print "left", sx(1), row(7), "the semi-axes of the ellipse: M, N"
        print "left", sx(1), row(8), "the scales of the graphs (A) and the cam (B)"
        print "left", sx(1), row(9), "below: the contact point K now"
        print "left", sx(1), row(10), "Xk, Yk: its position"
        print "left", sx(1), row(11), "Xkt, Ykt: its velocity"
        print "left", sx(1), row(12), "Xktt, Yktt: its acceleration"
        print "left", sx(1), row(15), "the keys h, g, m and q"
        print "left", sx(1), row(30), "what the graphs show (Скорость: velocity)"
        print "bottom", sx(deg / 2), sy(255), "the cursor: the current degree"
        print "bottom", sx(12), sy(290), "the zero line"
        # The points of the curves at a degree left of the cursor, where both lie inside the window.
        d = deg - 60
        print "bottom", sx(d / 2), sy(290 - xkt[d] * 5 * A), "green: the x velocity Xkt (after \"g\": light green, Xktt)"
        print "bottom", sx(d / 2 + 1), sy(290 - ykt[d] * 5 * A), "red: the y velocity Ykt (after \"g\": magenta, Yktt)"
        print "bottom", sx(4), sy(338), "the graphs over one turn: 0 … 360 degrees from left to right"
        print "right", mx(last["AlphaP"]), my(last["BettaP"]), "P: the pole the cam turns about"
        print "right", mx(last["Xc"]), my(last["Yc"]), "C: the centre of the cam"
        print "right", mx(last["Xc"] - M * cos(Fi)), my(last["Yc"] - M * sin(Fi)), "the cam outline"
        print "right", mx(last["Xk"]), my(last["Yk"]), "K: the contact point"
        print "right", mx(last["Xk"]) + 80, my(last["Yk"]), "the rocker, resting on the top of the cam"
        t = (deg + 180) % 360
        print "right", mx(hx[t]), my(hy[t]), "the trajectory of K"
        print "right", sx(620), sy(175), "the axes, a tick every 10 pixels"
    }' "$work/trace.csv" "$work/history.csv" >"$work/labels.txt"

# The labels of a side, evenly spaced from top to bottom: those on the left and right in the
# order of their targets from top to bottom, those below (a stack beside the graph window) from
# the rightmost target to the leftmost, so that their lines do not cross.
draw=()
text=()
place() {
    local group=$1 first=$2 last=$3 order=$4
    local lines count i=0
    lines=$(grep "^$group " "$work/labels.txt" | sort $order)
    count=$(printf '%s\n' "$lines" | wc -l)
    while read -r _ x y label; do
        local slot=$((first + (last - first) * i / (count > 1 ? count - 1 : 1)))
        case $group in
        left)
            draw+=(-draw "line $((LEFT - 14)),$((slot - 5)) $x,$y")
            text+=(-gravity NorthEast -annotate "+$((WIDTH - LEFT + 18))+$((slot - 14))" "$label") ;;
        right)
            draw+=(-draw "line $((LEFT + 654)),$((slot - 5)) $x,$y")
            text+=(-gravity NorthWest -annotate "+$((LEFT + 658))+$((slot - 14))" "$label") ;;
        bottom)
            draw+=(-draw "line $((LEFT + 226)),$((slot - 5)) $x,$y")
            text+=(-gravity NorthWest -annotate "+$((LEFT + 230))+$((slot - 14))" "$label") ;;
        esac
        draw+=(-draw "circle $x,$y $x,$(awk -v y="$y" 'BEGIN { print y + 2 }')")
        i=$((i + 1))
    done <<<"$lines"
}
place left 50 720 -k3,3n
place right 290 700 -k3,3n
place bottom $((TOP + 520)) $((HEIGHT - 40)) -k2,2nr

convert -size "${WIDTH}x${HEIGHT}" xc:white "$work/screen.png" -geometry "+$LEFT+$TOP" -composite \
    -stroke '#d01010' -strokewidth 1 -fill '#d01010' "${draw[@]}" \
    -stroke none -fill black -font "$FONT" -pointsize "$SIZE" "${text[@]}" \
    -depth 8 -strip "$output"
