# The game opens a window, draws for two seconds of game time and saves its last frame.
# Its caches go to a folder of the test's own.
set -eu
GAME=$1
. "$(dirname "$0")/xvfb.sh"
start_xvfb
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"; kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$XVFB_DIR"' EXIT

export XDG_CACHE_HOME="$OUT/cache"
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

# The shader programs were kept in the cache folder; a damaged one is built again and
# written over, and the frame times come out at exit.
CACHE="$OUT/cache/dodgeroom/shaders"
ls "$CACHE"/*.bin >/dev/null 2>&1 || { echo "no shader programs were kept in $CACHE"; exit 1; }
DAMAGED=$(ls "$CACHE"/*.bin | head -n1)
head -c 40 /dev/urandom >"$DAMAGED"
# The ways of drawing met are kept beside them (under Xvfb's software rasteriser, which
# gets them drawn ahead at the next start); a damaged list is passed over and written anew.
WARM="$CACHE/warm-up.txt"
[ -s "$WARM" ] || { echo "no warm-up list was kept in $CACHE"; exit 1; }
{ echo "not a line of ours"; head -c 60 /dev/urandom; echo; } >"$WARM"
"$GAME" --quit-after=1 --screenshot="$OUT/again.png" --size=640x360 --data-dir="$OUT/data" \
  --frame-stats >"$OUT/stdout" 2>"$OUT/stderr" || { echo "the second start failed"; cat "$OUT/stderr"; exit 1; }
[ "$(stat -c %s "$DAMAGED")" -gt 40 ] || { echo "the damaged program was not built again"; exit 1; }
awk -v s="$(picture_spread "$OUT/again.png")" 'BEGIN { exit !(s > 0.02) }' ||
  { echo "the second start drew a blank screen"; exit 1; }
grep -Eq '^dodgeroom: frames [1-9][0-9]*, median [0-9.]+ ms, p99 [0-9.]+ ms' "$OUT/stderr" ||
  { echo "no frame times at exit:"; cat "$OUT/stderr"; exit 1; }
[ -s "$WARM" ] && ! grep -Evq '^(shadow|window|glow) (plain|matte|sphere) (un)?textured (opaque|transparent) (rigid|skinned)$' "$WARM" ||
  { echo "the damaged warm-up list was not written anew:"; cat -v "$WARM"; exit 1; }
echo "warm-up list ok: $(wc -l <"$WARM") ways of drawing"
echo "shader cache and frame times ok"
