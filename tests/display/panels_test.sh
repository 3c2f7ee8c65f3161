#!/usr/bin/env bash
# The round's settings and stats panels, opened and closed through the real window while
# aiming: by clicking the HUD's buttons, by a click beside the panel, and with the keys
# (the focus the HUD hands back, Enter on the focused button, Escape).
set -u
GAME=${1:?usage: panels_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"

# The HUD's buttons in a 1280x720 window: Stats second from the right along the top,
# Settings under the throw button at the bottom centre.
STATS_BUTTON="1054 39"
SETTINGS_BUTTON="640 618"
# Beside the centred settings panel, on the backdrop that covers the rest of the screen.
BESIDE_PANEL="90 360"
# The middle of the screen, where both panels sit.
PANEL_MIDDLE=500x300+390+210

text_in_middle() { bright_in "$1" "$PANEL_MIDDLE"; }
# The aiming screen that a panel covers, and how much text its middle holds.
BEFORE=
BEFORE_TEXT=
remember_before() {  # NAME of a shot of the aiming screen
  BEFORE=$1
  BEFORE_TEXT=$(text_in_middle "$1")
}
# The panel covers the aiming controls and puts text in the middle.
is_open() {
  hides_throw_button "$1" &&
    ge "$(text_in_middle "$1")" "$(awk -v a="$BEFORE_TEXT" 'BEGIN { print a + 0.02 }')"
}
# The aiming screen is back as it was before the panel opened.
is_closed() { shows_throw_button "$1" && lt "$(difference "$BEFORE" "$1")" 0.03; }

expect_open() {  # NAME, how
  shoot_until 10 "$1" is_open
  check "$1: $2 opens the panel (text share $(text_in_middle "$1"), was $BEFORE_TEXT)" $?
  local d
  d=$(difference "$BEFORE" "$1")
  ge "$d" 0.03
  check "$1: the screen changed since aiming (difference $d)" $?
}
expect_closed() {  # NAME, how, the open shot before
  shoot_until 10 "$1" is_closed
  check "$1: $2 closes the panel (difference to aiming $(difference "$BEFORE" "$1"))" $?
  local d
  d=$(difference "$3" "$1")
  ge "$d" 0.03
  check "$1: the screen changed since the panel was open (difference $d)" $?
}
# click_button NAME X Y: the pointer goes to the button first (moving it turns the view),
# the aiming screen under it is remembered, then the button is clicked.
click_button() {
  xdotool mousemove "$2" "$3"
  sleep 0.5
  shoot "$1"
  remember_before "$1"
  click_at "$2" "$3"
}

start_on_home
tap Return
shoot_until 20 aiming shows_throw_button
require "aiming: Enter starts a round that waits with its throw button" $?

# Stats: its button opens it; it focuses its back button, which Enter presses.
click_button before_stats $STATS_BUTTON
expect_open stats_open "the stats button"
tap Return
expect_closed stats_closed "Enter on its focused back button" stats_open

# Settings: its button opens it; a click beside it closes it.
click_button before_settings $SETTINGS_BUTTON
expect_open settings_open "the settings button"
click_at $BESIDE_PANEL
expect_closed settings_closed "a click beside it" settings_open

# The closed panel hands the focus back to the settings button: Enter opens it again,
# and Escape closes it.
remember_before settings_closed
tap Return
expect_open settings_keys_open "Enter on the focused settings button"
tap Escape
expect_closed settings_keys_closed "Escape" settings_keys_open

stop_game
exit $fail
