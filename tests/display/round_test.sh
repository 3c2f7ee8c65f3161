#!/usr/bin/env bash
# A whole endless round played through the real window: home screen, Endless, the aiming
# phase, the mouse grab and the throw, the hit with its summary, its stdout line and its
# saved records, and R for a fresh round.
set -u
GAME=${1:?usage: round_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"

# Where the laid-out HUD puts things in a 1280x720 window.
SUMMARY=880x150+200+170  # the game-over summary above the middle
TITLE=520x80+380+80      # the home screen's title
# Where the pointer rests and clicks: the middle of the view, over no control.
LOOK_X=640
LOOK_Y=300

shows_summary() { ge "$(bright_in "$1" "$SUMMARY")" 0.01; }
was_hit() { grep -q '^Player hit!' "$WORK/stdout"; }

start_on_home
title=$(bright_in home "$TITLE")
ge "$title" 0.15
check "home: the title is drawn (bright share $title)" $?
hides_throw_button home
check "home: no throw button yet" $?

# The home screen focuses the endless button; Enter presses it. The pointer goes to its
# place first, as moving it later would turn the view.
xdotool mousemove "$LOOK_X" "$LOOK_Y"
tap Return
shoot_until 20 aiming shows_throw_button
require "aiming: Enter starts a round that waits with its throw button" $?
sd=$(spread_of aiming)
ge "$sd" 0.03
check "aiming: the room is drawn (spread $sd)" $?
d=$(difference home aiming)
ge "$d" 0.05
check "aiming: the screen is no longer the home screen (difference $d)" $?

# The first click only grabs the mouse for looking; the throw key then throws.
click_at "$LOOK_X" "$LOOK_Y"
sleep 0.5
shoot grabbed
shows_throw_button grabbed
check "grabbed: the click that grabs the mouse throws nothing" $?
! was_hit
check "grabbed: nobody is hit before the throw" $?
tap t
shoot_until 10 thrown hides_throw_button
require "thrown: the throw key ends the aiming phase" $?
sd=$(spread_of thrown)
ge "$sd" 0.03
check "thrown: the room is drawn (spread $sd)" $?
! shows_summary thrown
check "thrown: no summary while playing" $?

# Standing still: the first ball comes back off the wall.
poll 40 was_hit
require "hit: the player is hit within 40 s" $?
line=$(grep '^Player hit!' "$WORK/stdout" | head -n1)
echo "$line" | grep -Eq '^Player hit! Survived [0-9]+\.[0-9]s \(x[0-9]+\.[0-9]{2} speed, [0-9]+ balls, score [0-9]+\.[0-9]\)$'
check "hit: stdout says \"$line\"" $?
lines=$(grep -c . "$WORK/stdout")
[ "$lines" -eq 1 ]
check "hit: it is the only line on stdout ($lines)" $?

shoot_until 10 over shows_summary
ok=$?
check "over: the game-over summary is shown (bright share $(bright_in over "$SUMMARY"))" $ok
d=$(difference thrown over)
ge "$d" 0.02
check "over: the screen changed since the throw (difference $d)" $?

# The HUD saves the records right after the hit.
stats_file="$DATA/player_stats.cfg"
poll 10 test -s "$stats_file"
check "over: player_stats.cfg is written into the given data directory" $?
rounds=$(awk '/^\[/ { section = $0 } section == "[stats]" && $1 == "rounds_played" { print $3 }' \
  "$stats_file" 2>/dev/null)
[ "$rounds" = 1 ]
check "over: the records count one round (rounds_played = ${rounds:-missing})" $?

# R loads a fresh round that waits for its throw again.
tap r
fresh_round() { shows_throw_button "$1" && ! shows_summary "$1"; }
shoot_until 20 again fresh_round
check "again: R starts a fresh aiming round without the summary" $?
d=$(difference over again)
ge "$d" 0.02
check "again: the screen changed since the summary (difference $d)" $?
hits=$(grep -c '^Player hit!' "$WORK/stdout")
[ "$hits" -eq 1 ]
check "again: the fresh round has not been hit ($hits hits in all)" $?

stop_game
exit $fail
