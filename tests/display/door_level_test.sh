#!/usr/bin/env bash
# Level 6 played through the real window from the home screen, with a data directory in
# which it is unlocked: the ball cracks the glass door and the progress line counts the hit;
# the cracked door, and the open doorway with the exit scenery, are drawn.
set -u
GAME=${1:?usage: door_level_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"
. "$(dirname "$0")/campaign.sh"

unlock_through level_5
start_on_home
click_control LevelList/level_6
shoot_until 20 aiming shows_throw_button
require "level 6: its button starts the round, which waits with its throw button" $?

# Thrown at the ring, the ball comes straight back; a step aside lets it fly on into the door.
play_until_status_moves door_ball "xdotool keydown a; sleep 0.6; xdotool keyup a" 40
require "level 6: the progress line counts the door's first hit" $?

# Half a turn to the door, behind the player, and a walk up to it: its glass shows the
# crack and the exit scenery beyond.
xdotool mousemove_relative -- 628 0
xdotool keydown w
sleep 1.5
xdotool keyup w
sleep 0.3
shoot cracked
is_drawn cracked
check "level 6: the cracked door is drawn (spread $(spread_of cracked))" $?
exit_scenery=$(share_in cracked 1280x420+0+150 "$EXIT_GOLD")
ge "$exit_scenery" 0.0015
check "level 6: the exit platform shows through the glass (share $exit_scenery)" $?
stop_game

# The same doorway, glass and all, and once shattered.
view_shot() {  # NAME ARGS...
  local name=$1
  shift
  timeout 60 "$GAME" --size="${SCREEN_W}x${SCREEN_H}" --quit-after=2 --data-dir="$DATA" \
    --screenshot="$WORK/$name.png" -- --scene=room_view --room-shape=Corridor "$@" \
    >"$WORK/$name.log" 2>&1
}
view_shot closed --door
view_shot open --open-door
is_drawn open
check "open doorway: drawn (spread $(spread_of open))" $?
d=$(difference closed open)
ge "$d" 0.01
check "open doorway: the glass and its sign are gone (difference $d)" $?
# The trophy and the winner sign stand on the gold platform, straight ahead.
platform=$(share_in open 360x60+460+360 "$EXIT_GOLD")
ge "$platform" 0.1
check "open doorway: the exit platform lies beyond (share $platform)" $?
exit "$fail"
