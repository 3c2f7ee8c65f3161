# The game opens a window, draws for two seconds of game time and saves its last frame.
set -eu
GAME=$1
. "$(dirname "$0")/xvfb.sh"
start_xvfb
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"; kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$XVFB_DIR"' EXIT

"$GAME" --quit-after=2 --screenshot="$OUT/shot.png" --size=640x360 --data-dir="$OUT/data" \
  >"$OUT/stdout" 2>"$OUT/stderr" || { echo "the game failed"; cat "$OUT/stderr"; exit 1; }
if grep -q "running without a window" "$OUT/stderr"; then
  echo "no window was opened:"; cat "$OUT/stderr"; exit 1
fi
[ -s "$OUT/shot.png" ] || { echo "no screenshot"; cat "$OUT/stderr"; exit 1; }
[ "$(identify -format '%w x %h' "$OUT/shot.png")" = "640 x 360" ] || { echo "wrong size"; exit 1; }
SPREAD=$(picture_spread "$OUT/shot.png")
echo "screenshot spread $SPREAD"
awk -v s="$SPREAD" 'BEGIN { exit !(s > 0.02) }' || { echo "the screenshot is blank"; exit 1; }
