#!/usr/bin/env bash
# The mouse as a new player uses it: a round lost in mouse look, then only clicks: Restart
# on the summary, Home in the fresh round, Play Endless on the home screen. Then an option
# changed on the Options screen, the game quit and started again: the option is kept.
set -u
GAME=${1:?usage: pointer_and_options_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"

# The view, over no control: a little above the middle of the window.
LOOK_X=$((SCREEN_W / 2)); LOOK_Y=$((SCREEN_H * 5 / 12))
YELLOW="r > 0.75 && g > 0.7 && b < 0.55"
shows_summary() {
  local summary
  summary=$(control_region HUD/GameOverLabel) && ge "$(share_in "$1" "$summary" "$YELLOW")" 0.01
}
was_hit() { grep -q '^Player hit!' "$WORK/stdout"; }

# A crowd comes out with the throw, so the round is lost at once however the view was turned
# (a single ball thrown off the ring may fly for a long while on a slow machine).
start_on_home --balls=200
xdotool mousemove "$LOOK_X" "$LOOK_Y"
click_control EndlessButton
shoot_until 20 aiming shows_throw_button
require "aiming: a click on Play Endless starts a round" $?
click_at "$LOOK_X" "$LOOK_Y"
sleep 0.3
shoot held
hides_throw_button held
check "held: a click on the view takes the pointer; the aiming buttons step aside" $?
tap t
poll 40 was_hit
require "hit: the round is lost in mouse look" $?
shoot_until 10 over shows_summary
require "over: the summary is shown" $?

# Every click from here on is the button's under the pointer.
click_control HUD/RestartButton
shoot_until 20 again shows_throw_button
check "again: a click on Restart starts a fresh round (the summary freed the pointer)" $?
click_control HUD/HomeButton
shoot_until 20 home_again differs_from aiming 0.05
hides_throw_button home_again
check "home: a click on Home goes home, and throws nothing" $?
! grep -c '^Player hit!' "$WORK/stdout" | grep -qv '^1$'
check "home: the Home click threw no second ball" $?
click_control EndlessButton
shoot_until 20 endless_again shows_throw_button
check "endless: the home screen answers the mouse" $?
stop_game

# An option changed, the game quit, and started again.
start_on_home
click_control HomeScreen/.*/OptionsButton
sleep 0.5
shoot options
d=$(difference home options)
ge "$d" 0.03
require "options: a click on Options opens the Options screen (difference $d)" $?
# The focus starts on the master volume's minus: three presses take it to 70 %.
for _ in 1 2 3; do tap Return; sleep 0.1; done
sleep 0.3
shoot options_changed
poll 5 grep -q 'master_volume = 0.7' "$DATA/settings.cfg"
check "options: settings.cfg keeps the new volume at once" $?
stop_game
start_on_home
click_control HomeScreen/.*/OptionsButton
sleep 0.5
shoot options_kept
# The panel alone: the game plays itself behind it, never twice the same (one value of 70 %
# in place of 100 % makes 0.02 of a difference there).
d=$(difference options_changed options_kept 600x660+340+30)
lt "$d" 0.005
check "options: after a restart the Options screen shows the same values (difference $d)" $?
grep -q 'master_volume = 0.7' "$DATA/settings.cfg"
check "options: the file still holds the volume after the second start" $?
exit "$fail"
