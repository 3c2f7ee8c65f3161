# A 3D view drawn at half the window's width and height is stretched over the whole window:
# the picture is the full-size one, a little softer, not a quarter of it in a corner.
set -u
GAME=$1
. "$(dirname "$0")/xvfb.sh"
start_shots

for scale in 100 50; do
  "$GAME" --quit-after=2 --screenshot="$WORK/view_$scale.png" --size=640x360 --seed=1 \
    --data-dir="$WORK/data" --render-scale=$scale -- --scene=room_view \
    >"$WORK/stdout" 2>"$WORK/stderr" || { echo "scale $scale: the game failed ($?)"; cat "$WORK/stderr"; exit 1; }
  [ -s "$WORK/view_$scale.png" ] || { echo "scale $scale: no screenshot"; cat "$WORK/stderr"; exit 1; }
done
SPREAD=$(picture_spread "$WORK/view_50.png")
ge "$SPREAD" 0.02; check "the half-size view is drawn (spread $SPREAD)" $?
DIFF=$(compare -metric RMSE "$WORK/view_100.png" "$WORK/view_50.png" null: 2>&1 | sed -E 's/.*\(([0-9.e-]+)\).*/\1/')
lt "$DIFF" 0.05; check "it matches the full-size view but for its softness (RMSE $DIFF)" $?
exit $fail
