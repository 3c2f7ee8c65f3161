#!/usr/bin/env bash
# A player rebinds jump on the Controls page of the real Options screen, then jumps in a
# round with the new key, while the old key jumps no more; the settings file keeps it.
set -u
GAME=${1:?usage: rebinding_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"

start_on_home
click_control 'OptionsButton'
poll 10 shows_control 'OptionsPanel/.*/Scroll'
require "options: the Options screen opens" $?
# The Controls page's button closes the list: the wheel brings it into view.
at=$(control_centre 'OptionsPanel/.*/Scroll')
xdotool mousemove $at
for _ in $(seq 15); do xdotool click 5; sleep 0.05; done
click_control 'ControlsButton'
poll 10 shows_control 'dodge_jump_keys'
require "controls: the Controls page opens and lists jump" $?
shoot controls
click_control 'dodge_jump_keys'
sleep 0.3
tap j
poll 5 grep -q 'dodge_jump = \["J"\]' "$DATA/settings.cfg"
check "controls: J is jump's key, and settings.cfg keeps it at once" $?
shoot bound
d=$(difference controls bound)
ge "$d" 0.002
check "controls: the page shows the new key (difference $d)" $?
# Back to the options, back home, and into a round.
tap Escape
sleep 0.3
tap Escape
sleep 0.5
click_control 'EndlessButton'
shoot_until 20 aiming shows_throw_button
require "aiming: Play Endless starts a round" $?

# In third person the camera rides with the body: a jump lifts the whole view.
view_moves_on() {  # KEY NAME
  shoot "$2_before"
  xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"
  sleep 0.25
  shoot "$2_during"
  sleep 1.5
  difference "$2_before" "$2_during"
}
old=$(view_moves_on space old)
new=$(view_moves_on j new)
gt=$(awk -v n="$new" -v o="$old" 'BEGIN { exit !(n > 0.03 && n > 4 * o) }'; echo $?)
check "round: J jumps (view moved $new) and Space no longer does (moved $old)" "$gt"
stop_game

# A second start: the binding is the player's still.
start_on_home
click_control 'EndlessButton'
shoot_until 20 aiming_again shows_throw_button
require "aiming: a round after a restart of the game" $?
again=$(view_moves_on j again)
ge "$again" 0.03
check "restart: J still jumps after the game is started again (view moved $again)" $?
exit "$fail"
