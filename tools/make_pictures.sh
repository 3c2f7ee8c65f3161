#!/usr/bin/env bash
# Renders the door and exit pictures into ASSETS/vfx (default: assets/vfx).
# The signs are 640 x 220 RGBA PNGs; the EXIT sign is shown on a square quad on
# the glass door, so it is drawn on a square canvas and squeezed to 640 x 220:
# stretched back onto the square it looks right. The crack is square, 512 x 512,
# with lines bold enough to read across the room.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../assets}/vfx"
mkdir -p "$out"
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Glass crack: drawn at 1280 px and filtered down for smooth lines.
python3 "$here/make_crack.py" 1280 7 > "$tmp/crack.mvg"
convert -size 1280x1280 xc:none -draw "$(cat "$tmp/crack.mvg")" \
  \( +clone -alpha extract -blur 0x3 -level 0,60% \
     -background 'rgb(200,230,255)' -alpha shape \) +swap -compose over -composite \
  -resize '512x512' -strip "PNG32:$out/glass_crack.png"

# EXIT sign: a wide green panel on a square canvas.
convert -size 640x640 xc:none \
  -fill 'rgba(0,0,0,0.35)' -draw "roundrectangle 26,198 626,458 30,30" -blur 0x6 \
  -fill 'rgb(12,150,70)' -stroke white -strokewidth 12 \
  -draw "roundrectangle 20,190 620,450 28,28" \
  -stroke none -fill 'rgba(255,255,255,0.10)' -draw "roundrectangle 32,202 608,300 20,20" \
  -font "$bold" -pointsize 170 -fill white -stroke 'rgb(0,80,35)' -strokewidth 2 \
  -gravity center -annotate +0+8 'EXIT' \
  -resize '640x220!' -strip "PNG32:$out/exit_sign.png"

# Winner sign: gold plaque with a dark rim, stars and the title.
convert -size 640x220 xc:none \
  \( -size 620x200 gradient:'rgb(255,226,120)-rgb(214,150,30)' \
     \( -size 620x200 xc:black -fill white -draw "roundrectangle 0,0 619,199 34,34" \) \
     -alpha off -compose copy_opacity -composite \) \
  -geometry +10+10 -compose over -composite \
  -fill none -stroke 'rgb(110,60,10)' -strokewidth 8 -draw "roundrectangle 14,14 626,206 30,30" \
  -stroke 'rgba(255,255,255,0.7)' -strokewidth 3 -draw "roundrectangle 26,26 614,194 22,22" \
  -stroke none -fill 'rgb(120,62,8)' \
  -draw "polygon 62,80 70,102 93,102 75,116 82,138 62,124 42,138 49,116 31,102 54,102" \
  -draw "polygon 578,80 586,102 609,102 591,116 598,138 578,124 558,138 565,116 547,102 570,102" \
  -font "$bold" -pointsize 80 -gravity center \
  -fill 'rgba(90,45,0,0.55)' -annotate +3+5 'WINNER!' \
  -fill white -stroke 'rgb(120,62,8)' -strokewidth 3 -annotate +0+0 'WINNER!' \
  -strip "PNG32:$out/winner_sign.png"

echo "wrote $out/glass_crack.png $out/exit_sign.png $out/winner_sign.png"
