#!/usr/bin/env bash
# The third-person camera in the narrowest room, Corridor Small, while the player walks
# backwards until the camera is pressed against the wall behind: the body fades out of the
# way instead of filling the view, and the corridor ahead stays in sight.
set -u
GAME=${1:?usage: corridor_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"

# The view between the HUD's top bar and the bottom of the window.
VIEW=1280x600+0+70
# The character's warm colours drawn solid (hair, skin, hoodie): the grey and violet room
# has none of them, and a faded body mixes them with the room behind it.
SOLID_BODY="r > g + 0.08 && r > b + 0.12"
# The share of the view that shows the body solid, measured at a quarter of its size.
solid_share() {  # FILE of the view alone
  convert "$1" -fx "$SOLID_BODY ? 1 : 0" -colorspace gray -format '%[fx:mean]' info:
}
body_share() {  # NAME of a shot
  convert "$WORK/$1.png" -crop "$VIEW" +repage -scale 25% "$WORK/$1-view.png"
  solid_share "$WORK/$1-view.png"
}
# A quick look at the view alone, a quarter of its size: fast enough to follow a walk.
glimpse() {  # NAME
  import -silent -window root "$WORK/$1.ppm" 2>/dev/null &&
    convert "$WORK/$1.ppm" -crop "$VIEW" +repage -scale 25% "$WORK/$1.png" &&
    rm -f "$WORK/$1.ppm"
}
was_hit() { grep -q '^Player hit!' "$WORK/stdout"; }

mkdir -p "$DATA"
printf '[choices]\ndifficulty = "Easy"\nroom_shape = "Corridor"\nroom_size = "Small"\n' \
  >"$DATA/settings.cfg"
start_on_home
# The pointer rests where it will stay, as moving it later would turn the view.
xdotool mousemove $((SCREEN_W / 2)) $((SCREEN_H * 5 / 12))
tap Return
shoot_until 20 aiming shows_throw_button
require "aiming: Enter starts a round in the corridor" $?

# The first ball goes across the corridor, a quarter turn to the right (0.005 of a radian
# a pixel), so that it bounces between the side walls far ahead while the player backs
# away; then the view turns back down the corridor.
xdotool mousemove_relative 314 0
sleep 0.3
tap t
sleep 0.2
xdotool mousemove_relative -- -314 0
sleep 0.5
shoot_until 10 playing hides_throw_button
require "playing: the throw key starts the round" $?
body=$(body_share playing)
ge "$body" 0.005
check "playing: the body stands in view, seen from behind (share $body)" $?

# Backwards for some four seconds, long enough to reach the wall behind and stay there with the
# camera's arm held short, looked at all the way: the body may fade, never grow to fill
# the view.
xdotool keydown s
deadline=$((SECONDS + 4))
steps=0
while [ "$SECONDS" -lt "$deadline" ] && game_alive; do
  glimpse "walk-$steps" && steps=$((steps + 1))
done
xdotool keyup s
shoot backed
largest=0
for ((i = 0; i < steps; i++)); do
  share=$(solid_share "$WORK/walk-$i.png")
  ge "$share" "$largest" && largest=$share
done
! was_hit
require "backed: the ball has not come back yet" $?
body=$(body_share backed)
lt "$body" 0.002
check "backed: against the wall the body is out of the view (share $body)" $?
lt "$largest" 0.06
check "backed: on the way the body never fills the view (largest share $largest in $steps looks)" $?
d=$(difference playing backed)
ge "$d" 0.02
check "backed: the camera has moved with the body (difference $d)" $?
# The corridor ahead is seen: its far end in the middle of the view.
sd=$(convert "$WORK/backed.png" -crop 400x200+440+160 +repage -format '%[fx:standard_deviation]' info:)
ge "$sd" 0.05
check "backed: the view ahead is clear (spread $sd in its middle)" $?

stop_game
exit $fail
