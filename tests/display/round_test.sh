#!/usr/bin/env bash
# A whole endless round played through the real window: home screen, Endless, the aiming
# phase, the mouse grab and the throw, the hit with its summary, its stdout line and its
# saved records, and R for a fresh round.
set -u
GAME=${1:?usage: round_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"

# Where the pointer rests and clicks: the middle of the view, over no control.
LOOK_X=$((SCREEN_W / 2))
LOOK_Y=$((SCREEN_H * 5 / 12))
# What is looked at, where the game lists it while it shows: the summary, the stats line,
# the big "Paused" and the home screen's title (the middle third of its line, where its
# letters stand).
SUMMARY=
STATS_LINE=
PAUSED=
remember() {  # VAR PATH: VAR takes the control's region the first time it is on screen
  [ -n "${!1}" ] || printf -v "$1" '%s' "$(control_region "$2")"
}
title_words() {
  set -- $(control_rect HomeScreen/.*/TitleLabel)
  echo "$(($3 / 3))x$4+$(($1 + $3 / 3))+$2"
}

YELLOW="r > 0.75 && g > 0.7 && b < 0.55"
BLUE="b > 0.8 && r > 0.45 && r < 0.75 && g > 0.65"
summary_colours() { echo "$(share_in "$1" "$SUMMARY" "$YELLOW") $(share_in "$1" "$SUMMARY" "$BLUE")"; }
shows_summary() {
  local yellow blue
  remember SUMMARY HUD/GameOverLabel
  [ -n "$SUMMARY" ] || return 1
  read -r yellow blue < <(summary_colours "$1")
  ge "$yellow" 0.01 && ge "$blue" 0.01
}
hides_summary() {
  ! shows_control HUD/GameOverLabel && { [ -z "$SUMMARY" ] || ! shows_summary "$1"; }
}
shows_pause() {
  remember PAUSED HUD/PauseLabel
  [ -n "$PAUSED" ] && ge "$(bright_in "$1" "$PAUSED")" 0.1
}
hides_pause() { ! shows_control HUD/PauseLabel && lt "$(bright_in "$1" "$PAUSED")" 0.02; }
was_hit() { grep -q '^Player hit!' "$WORK/stdout"; }

start_on_home
TITLE=$(title_words)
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
! shows_control HUD/StatsLabel
check "grabbed: the click that grabs the mouse throws nothing (no stats line yet)" $?
hides_throw_button grabbed
check "grabbed: with the pointer held the aiming buttons step aside" $?
! was_hit
check "grabbed: nobody is hit before the throw" $?
tap t
# Escape pauses the round at once, so that it can be looked at while it is being played.
tap Escape
shoot_until 10 paused shows_pause
require "paused: the throw key starts the round and Escape pauses it" $?
remember STATS_LINE HUD/StatsLabel
stats=$(bright_in paused "$STATS_LINE")
ge "$stats" 0.05
check "paused: the stats line is shown (bright share $stats)" $?
hides_throw_button paused
check "paused: the aiming controls are gone" $?
hides_summary paused
check "paused: no summary while playing" $?
sleep 1
shoot paused_later
d=$(difference paused paused_later)
lt "$d" 0.005
check "paused: nothing moves while paused (difference $d)" $?
! was_hit
check "paused: nobody is hit while paused" $?
tap Escape
shoot_until 10 thrown hides_pause
require "thrown: Escape resumes the round" $?
sd=$(spread_of thrown)
ge "$sd" 0.03
check "thrown: the room is drawn (spread $sd)" $?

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
check "over: the game-over summary is shown (yellow and blue shares $(summary_colours over))" $ok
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
fresh_round() { shows_throw_button "$1" && hides_summary "$1"; }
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
