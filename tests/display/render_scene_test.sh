# The renderer's showcase scene in a real window: the picture shows what was built (the 3D
# view and the interface over it), and two hundred balls of one texture cost one draw call.
set -eu
SCENE="$(dirname "$1")/render_scene"
. "$(dirname "$0")/xvfb.sh"
start_xvfb
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"; kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$XVFB_DIR"' EXIT

"$SCENE" --quit-after=1 --screenshot="$OUT/shot.png" >"$OUT/stdout" 2>"$OUT/stderr" ||
  { echo "the scene failed"; cat "$OUT/stderr"; exit 1; }
cat "$OUT/stdout"
[ -s "$OUT/shot.png" ] || { echo "no screenshot"; cat "$OUT/stderr"; exit 1; }
CALLS=$(sed -n 's/.*objects 209, draw calls \([0-9]*\),.*/\1/p' "$OUT/stdout")
[ -n "$CALLS" ] && [ "$CALLS" -le 12 ] || { echo "expected at most 12 draw calls for 209 objects"; exit 1; }

fail=0
# name x y test-on-r-g-b
check() {
  read -r r g b <<<"$(pixel_at "${SHOT:-$OUT/shot.png}" "$2" "$3")"
  if awk -v r="$r" -v g="$g" -v b="$b" "BEGIN { exit !($4) }"; then
    echo "ok   $1 ($r $g $b)"
  else
    echo "FAIL $1 at $2,$3 is ($r $g $b)"; fail=1
  fi
}
check "sky overhead is blue"      640 20  'b > r + 40 && b > 150'
check "red box"                   490 370 'r > 140 && g < 60 && b < 60'
check "blue mirrored box shows"   565 440 'b > 120 && b > r + 50'
check "exit sign is green"        490 275 'g > 100 && g > r + 40'
check "glowing ring is red"       622 288 'r > 200 && r > g + 80'
check "the metal ball shines"      660 345 'r > 120 && b > 140'
check "floor is dark grey"        640 650 'r < 110 && r > 15 && b >= r - 10'
check "ui panel is dark"          200 130 'r < 60 && g < 60 && b < 70'
check "ui marker is yellow"       1200 660 'r > 230 && g > 180 && b < 60'
check "ui picture is golden"      1000 110 'r > 180 && g > 120 && b < 90'
TEXT=$(bright_share "$OUT/shot.png" 180x30+40+38)
EMPTY=$(bright_share "$OUT/shot.png" 180x30+180+100)
if awk -v t="$TEXT" -v e="$EMPTY" 'BEGIN { exit !(t > 0.05 && e < 0.01) }'; then
  echo "ok   the title is written on the panel ($TEXT against $EMPTY)"
else
  echo "FAIL the title's bright share is $TEXT, the empty panel's $EMPTY"; fail=1
fi
# At half the view's size the glow is drawn against the view's own depth and spreads as far
# over the window as at full size: the ring's middle takes its red light as it does there
# (red 28 above green at full size; without the glow the wall's grey, green above red; spread
# twice as far, 8 above).
"$SCENE" --quit-after=1 --render-scale=50 --screenshot="$OUT/half.png" >/dev/null 2>"$OUT/stderr" ||
  { echo "the half-size scene failed"; cat "$OUT/stderr"; exit 1; }
SHOT="$OUT/half.png" check "the ring glows at half the view's size" 640 288 'r > g + 20'
# The rows of balls above the wall: whole discs colour 0.37 of the region, half discs (one
# triangle of each ball's square missing) 0.30.
BALLS=$(saturated_share "$OUT/shot.png" 490x110+400+158)
if awk -v s="$BALLS" 'BEGIN { exit !(s > 0.34) }'; then
  echo "ok   the rows of balls are drawn whole ($BALLS of their region coloured)"
else
  echo "FAIL the rows of balls cover $BALLS of their region"; fail=1
fi
exit $fail
