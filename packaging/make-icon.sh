#!/usr/bin/env bash
# The icon in two sizes. The large one is the program's own picture: camsim-replay draws the cam
# window of an elongated cam turning about a moved pole (the screen of README's first picture),
# and the part holding the cam, the rocker and the contact point's path is cut out as a square of
# the 4:3 screen (240 pixels by 175 rows, each row 480/350 as tall as a pixel is wide) and scaled
# to 256 × 256. At 48 × 48 that picture's thin lines, ticks and labels blur into the grey, so the
# small one is drawn for its size in the program's colours: only the rocker's bar and stem, the
# cam resting under the bar and its pole, in lines three and four pixels wide.
# Usage: make-icon.sh CAMSIM_REPLAY OUTPUT_FOLDER  (writes camsim-256.png and camsim-48.png)
set -euo pipefail
replay=$1
out=$2
mkdir -p "$out"
screen="$out/icon-screen.png"
"$replay" --keys "x 1 60:space*7 70:+*10" --set M=3 --set N=1.5 --set AlphaP=1.5 --set BettaP=1 \
          --frames 900 --png "$screen"
# -strip and no time chunks: the same picture gives the same file.
write=(-filter Triangle -strip -define 'png:exclude-chunks=date,time')
convert "$screen" -crop 240x175+380+25 +repage -resize '256x256!' "${write[@]}" "$out/camsim-256.png"
rm "$screen"
# The cam window's grey, the cam's light blue, the rocker's cyan and the pole's light red. The
# cam's top (its centre at 29, 31, tilted 30 degrees) touches the bar's lower edge, where the stem
# stands.
convert -size 48x48 xc:'#555555' \
    -fill none -stroke '#5555FF' -strokewidth 3 -draw "translate 29,31 rotate -30 ellipse 0,0 9,17 0,360" \
    -stroke '#00AAAA' -strokewidth 4 -draw "line 2,12 46,12" -strokewidth 3 -draw "line 23,0 23,12" \
    -stroke none -fill '#FF5555' -draw "circle 24,29 24,31.5" "${write[@]}" "$out/camsim-48.png"
