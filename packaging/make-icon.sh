#!/usr/bin/env bash
# The icon, from the program's own picture: camsim-replay draws the cam window of an elongated
# cam turning about a moved pole (the screen of README's first picture), and the part holding
# the cam, the rocker and the contact point's path is cut out as a square of the 4:3 screen
# (240 pixels by 175 rows, each row 480/350 as tall as a pixel is wide) and scaled to 256 × 256
# and 48 × 48. The small one's lines are thickened first, or they would fade into the grey.
# Usage: make-icon.sh CAMSIM_REPLAY OUTPUT_FOLDER  (writes camsim-256.png and camsim-48.png)
set -euo pipefail
replay=$1
out=$2
mkdir -p "$out"
screen="$out/icon-screen.png"
"$replay" --keys "x 1 60:space*7 70:+*10" --set M=3 --set N=1.5 --set AlphaP=1.5 --set BettaP=1 \
          --frames 900 --png "$screen"
# -strip and no time chunks: the same picture gives the same file.
crop=(-crop 240x175+380+25 +repage)
write=(-filter Triangle -strip -define 'png:exclude-chunks=date,time')
convert "$screen" "${crop[@]}" -resize '256x256!' "${write[@]}" "$out/camsim-256.png"
convert "$screen" "${crop[@]}" -morphology Dilate Square:2 -resize '48x48!' "${write[@]}" "$out/camsim-48.png"
rm "$screen"
