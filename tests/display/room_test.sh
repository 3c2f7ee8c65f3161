#!/usr/bin/env bash
# Runs the real game in a virtual X display and checks its screenshots: the room is drawn
# (not one flat colour, lit from above, textured) and the ring shows its warning red and
# its fire green.
set -u
GAME=${1:?usage: room_test.sh path/to/dodgeroom}
. "$(dirname "$0")/xvfb.sh"
start_shots 1280x720x24

# shot NAME ARGS...: runs the game and leaves $WORK/NAME.png
shot() {
  local name=$1
  shift
  timeout 120 "$GAME" --size=1280x720 --quit-after=3 --screenshot="$WORK/$name.png" \
    --data-dir="$WORK/data" -- --scene=room_view "$@" >"$WORK/$name.log" 2>&1
  local rc=$?
  check "$name: the game exits cleanly (rc $rc)" "$rc"
  ! grep -q "running without a window" "$WORK/$name.log"
  check "$name: a window was opened" $?
  [ -s "$WORK/$name.png" ]
  check "$name: a screenshot is written" $?
}

# Share of pixels in an image region that pass an fx test (0..1).
share() {  # file, crop geometry, fx expression
  convert "$1" -crop "$2" +repage -fx "$3 ? 1 : 0" -colorspace gray -format '%[fx:mean]' info:
}

shot dormant
if [ -s "$WORK/dormant.png" ]; then
  read -r w h < <(identify -format '%w %h\n' "$WORK/dormant.png")
  [ "$w" = 1280 ] && [ "$h" = 720 ]
  check "dormant: the screenshot is 1280x720 (got ${w}x${h})" $?
  sd=$(picture_spread "$WORK/dormant.png")
  ge "$sd" 0.03
  check "dormant: not one flat colour (spread $sd)" $?
  # Every quarter of the view shows room, none is the clear colour alone.
  drawn_quarters=0
  for region in 640x360+0+0 640x360+640+0 640x360+0+360 640x360+640+360; do
    n=$(convert "$WORK/dormant.png" -crop "$region" +repage -format '%k' info:)
    [ "$n" -gt 32 ] && drawn_quarters=$((drawn_quarters + 1))
  done
  [ "$drawn_quarters" -eq 4 ]
  check "dormant: every quarter is drawn with many colours ($drawn_quarters of 4)" $?
  # The floor (bottom) and the ceiling (top) differ: they are separate surfaces.
  top=$(convert "$WORK/dormant.png" -crop 1280x120+0+0 +repage -format '%[fx:mean]' info:)
  bottom=$(convert "$WORK/dormant.png" -crop 1280x120+0+600 +repage -format '%[fx:mean]' info:)
  awk -v a="$top" -v b="$bottom" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d > 0.01) }'
  check "dormant: ceiling ($top) and floor ($bottom) look different" $?
fi

# The ring stands straight ahead of the camera, in the middle of the view.
RING_REGION=400x300+440+210
RED="r > 0.6 && r > 2.0 * g && r > 2.0 * b"
GREEN="g > 0.6 && g > 1.8 * r && g > 1.8 * b"
if [ -s "$WORK/dormant.png" ]; then
  glow=$(share "$WORK/dormant.png" "$RING_REGION" "($RED) || ($GREEN)")
  awk -v a="$glow" 'BEGIN { exit !(a < 0.001) }'
  check "dormant: the ring does not glow red or green (share $glow)" $?
fi
shot warning --look=warning
if [ -s "$WORK/warning.png" ]; then
  red=$(share "$WORK/warning.png" "$RING_REGION" "$RED")
  ge "$red" 0.002
  check "warning: the ring glows red (share $red)" $?
fi

shot fire --look=fire
if [ -s "$WORK/fire.png" ]; then
  green=$(share "$WORK/fire.png" "$RING_REGION" "$GREEN")
  ge "$green" 0.002
  check "fire: the ring glows green (share $green)" $?
  red=$(share "$WORK/fire.png" "$RING_REGION" "$RED")
  awk -v a="$red" 'BEGIN { exit !(a < 0.001) }'
  check "fire: no warning red left (share $red)" $?
fi

if [ -n "${ROOM_TEST_KEEP:-}" ]; then cp "$WORK"/*.png "$ROOM_TEST_KEEP"/ 2>/dev/null; fi
exit $fail
