#!/usr/bin/env bash
# Level 7 played through the real window from the home screen, with a data directory in
# which it is unlocked: the coins are drawn, and the player runs after them until one is
# caught (or struck by a ball) and the progress line counts it. Then each bot style in the
# room view, each checked to be drawn in its own colours.
set -u
GAME=${1:?usage: bots_level_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"
. "$(dirname "$0")/campaign.sh"

# The floor in front of the player, between the on-screen controls.
FLOOR=840x330+220+380
GOLD="r > 0.5 && g > 0.3 && b < 0.3 && r > 1.15 * g"
BROWN="r > 0.45 && r > g + 0.06 && g > b + 0.04 && b < 0.55"
CYAN="b > 0.75 && g > 0.7 && r < 0.6"

# The x on screen of the middle of the gold in front of the player, -1 when there is none.
gold_x() {
  import -silent -window root ppm:- 2>/dev/null |
    convert - -crop "$FLOOR" +repage -scale 84x33! -fx "$GOLD ? 1 : 0" -colorspace gray txt:- |
    awk -F'[,: ()]+' 'NR > 1 { v = $3 + 0; sx += v * $1; s += v }
      END { if (s < 1) print -1; else printf "%d\n", 220 + sx / s * 10 }'
}
# A few steps of the chase: turn toward the middle of the gold in sight, or look further
# round. Quick steps, a look at the progress line only after them.
chase_step() {
  local x
  for _ in 1 2 3 4; do
    x=$(gold_x)
    if [ "$x" -ge 0 ]; then
      xdotool mousemove_relative -- $(((x - 640) / 4)) 0
    else
      xdotool mousemove_relative -- 200 0
    fi
  done
}

unlock_through level_6
start_on_home
click_control LevelList/level_7
shoot_until 20 aiming shows_throw_button
require "level 7: its button starts the round, which waits with its throw button" $?
coins=$(share_in aiming "$FLOOR" "$GOLD")
ge "$coins" 0.002
check "level 7: the coins are drawn on the floor (share $coins)" $?

# A quarter turn out of the returning ball's way, then a sprint after the coins.
play_until_status_moves catch \
  "xdotool mousemove_relative -- 300 0; xdotool keydown shift w" 70 chase_step
check "level 7: the progress line counts a caught coin" $?
release_keys
stop_game

# style NAME FX NOT: the room view full of bots of that style: their colour on the floor,
# and none of the colour NOT of another style.
style() {
  local name=$1 fx=$2 not=$3 share
  timeout 60 "$GAME" --size="${SCREEN_W}x${SCREEN_H}" --quit-after=2 --seed=4 --data-dir="$DATA" \
    --screenshot="$WORK/$name.png" -- --scene=room_view --bots=40 --bot-skin="$name" \
    >"$WORK/$name.log" 2>&1
  is_drawn "$name"
  check "$name: the room with its bots is drawn" $?
  share=$(share_in "$name" 1280x260+0+460 "$fx")
  ge "$share" 0.001
  check "$name: bots in their own colours on the floor (share $share)" $?
  share=$(share_in "$name" 1280x260+0+460 "$not")
  lt "$share" 0.0005
  check "$name: none of another style among them (share $share)" $?
}
style Coin "$GOLD" "$CYAN"
style Creature "$BROWN" "$GOLD"
style Robot "$CYAN" "$BROWN"
d=$(difference Creature Robot)
ge "$d" 0.01
check "the creature and the robot look different (difference $d)" $?
exit "$fail"
