#!/usr/bin/env bash
# The hit as it is felt in a real window: a red glow along the window's edges and a brief
# shake of the view, both over within half a second, and neither with "Reduce motion". The
# autostarted round's first ball strikes the player standing still at about 1.15 s.
set -u
GAME=${1:?usage: hit_test.sh path/to/dodgeroom}
. "$(dirname "$0")/xvfb.sh"
start_shots 1280x720x24

# shot NAME SECONDS [OPTIONS_LINE]: the round at SECONDS of game time in $WORK/NAME.png,
# with OPTIONS_LINE (e.g. "reduce_motion = 1") in its settings.
shot() {
  local name=$1 seconds=$2 data="$WORK/data-$1"
  mkdir -p "$data"
  [ -n "${3:-}" ] && printf '[options]\n%s\n' "$3" >"$data/settings.cfg"
  timeout 120 "$GAME" --size=1280x720 --seed=1 --quit-after="$seconds" \
    --screenshot="$WORK/$name.png" --data-dir="$data" -- --autostart \
    >"$WORK/$name.log" 2>&1
  local rc=$?
  check "$name: the game exits cleanly (rc $rc)" "$rc"
  [ -s "$WORK/$name.png" ]
  check "$name: a screenshot is written" $?
}

BEFORE=1.0    # the ball on its way
DURING=1.25   # a tenth of a second after the hit
AFTER=1.75    # the flash is over, the summary is up
STILL=2.3     # the body lies still in its die pose (the last frame drawn may be late)
shot before "$BEFORE"
shot during "$DURING"
shot during_reduced "$DURING" "reduce_motion = 1"
shot after "$AFTER"
shot still "$STILL"
shot still_reduced "$STILL" "reduce_motion = 1"
for name in before during during_reduced after still still_reduced; do
  [ -s "$WORK/$name.png" ] || exit 1
done
grep -q '^Player hit!' "$WORK/during.log"
check "during: the player has been hit by then" $?
! grep -q '^Player hit!' "$WORK/before.log"
check "before: the player has not been hit yet" $?

# The outermost 24 pixels all round, the densest part of the flash's band: the share of
# them that is strongly red (the inside is painted black, which never counts).
EDGE_PIXELS=$((1280 * 720 - 1232 * 672))
edge_red() {  # NAME
  convert "$WORK/$1.png" -fill black -draw 'rectangle 24,24 1255,695' \
    -fx 'r > 0.45 && r > 1.8 * g && r > 1.8 * b ? 1 : 0' -colorspace gray \
    -format "%[fx:mean * 1280 * 720 / $EDGE_PIXELS]" info:
}
for name in before during during_reduced after; do
  red=$(edge_red "$name")
  if [ "$name" = during ]; then
    ge "$red" 0.6
    check "$name: the window's edges glow red (share $red)" $?
  else
    lt "$red" 0.02
    check "$name: the window's edges do not glow red (share $red)" $?
  fi
done

# The middle of the view, inside the flash's band: only the shake moves it between the two.
middle_difference() {  # NAME NAME
  local name
  for name in "$1" "$2"; do
    convert "$WORK/$name.png" -crop 800x400+240+160 +repage "$WORK/$name-middle.png"
  done
  compare -metric RMSE "$WORK/$1-middle.png" "$WORK/$2-middle.png" null: 2>&1 |
    sed 's/.*(\(.*\))/\1/'
}
d=$(middle_difference during during_reduced)
ge "$d" 0.03
check "during: the view is shaken, and not with reduce motion (difference $d)" $?
d=$(middle_difference still still_reduced)
lt "$d" 0.01
check "still: the view has come back to rest, as with reduce motion (difference $d)" $?

if [ -n "${HIT_TEST_KEEP:-}" ]; then cp "$WORK"/*.png "$HIT_TEST_KEEP"/ 2>/dev/null; fi
exit $fail
