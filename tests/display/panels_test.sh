#!/usr/bin/env bash
# The round's settings and stats panels, opened and closed through the real window while
# aiming: by clicking the HUD's buttons, by a click beside the panel, and with the keys
# (the focus the HUD hands back, Enter on the focused button, Escape).
set -u
GAME=${1:?usage: panels_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"

# Beside the centred settings panel, on the backdrop that covers the rest of the screen.
BESIDE_PANEL="90 360"
# A strip at the left edge, beside both panels, which their backdrop darkens.
BESIDE_STRIP=200x400+20+150

beside_light() {
  convert "$WORK/$1.png" -crop "$BESIDE_STRIP" +repage -colorspace gray -format '%[fx:mean]' info:
}
# The aiming screen that a panel covers, and how light it is beside the panel.
BEFORE=
BEFORE_LIGHT=
remember_before() {  # NAME of a shot of the aiming screen
  BEFORE=$1
  BEFORE_LIGHT=$(beside_light "$1")
}
# The panel hides the aiming controls and dims the screen around it.
is_open() {
  hides_throw_button "$1" && lt "$(beside_light "$1")" "$(awk -v a="$BEFORE_LIGHT" 'BEGIN { print 0.7 * a }')"
}
# The aiming screen is back as it was before the panel opened, but for the focus and the
# pointer's hover.
is_closed() {
  shows_throw_button "$1" && ge "$(beside_light "$1")" "$(awk -v a="$BEFORE_LIGHT" 'BEGIN { print 0.95 * a }')" &&
    lt "$(difference "$BEFORE" "$1")" 0.06
}

expect_open() {  # NAME, how
  shoot_until 10 "$1" is_open
  local ok=$? d
  check "$1: $2 opens the panel (light beside it $(beside_light "$1"), was $BEFORE_LIGHT)" $ok
  d=$(difference "$BEFORE" "$1")
  ge "$d" 0.03
  check "$1: the screen changed since aiming (difference $d)" $?
}
expect_closed() {  # NAME, how, the open shot before
  shoot_until 10 "$1" is_closed
  local ok=$? d
  check "$1: $2 closes the panel (difference to aiming $(difference "$BEFORE" "$1"))" $ok
  d=$(difference "$3" "$1")
  ge "$d" 0.03
  check "$1: the screen changed since the panel was open (difference $d)" $?
}
# click_button NAME PATH: the pointer goes to the button first (moving it turns the view),
# the aiming screen under it is remembered, then the button is clicked.
click_button() {
  local at
  at=$(control_centre "$2")
  xdotool mousemove $at
  sleep 0.5
  shoot "$1"
  remember_before "$1"
  click_at $at
}

start_on_home
tap Return
shoot_until 20 aiming shows_throw_button
require "aiming: Enter starts a round that waits with its throw button" $?

# Stats: its button opens it; it focuses its back button, which Enter presses.
click_button before_stats HUD/StatsButton
expect_open stats_open "the stats button"
tap Return
expect_closed stats_closed "Enter on its focused back button" stats_open

# The closed panel hands the focus back to the stats button: Enter opens it again, and
# its back button closes it.
remember_before stats_closed
tap Return
expect_open stats_keys_open "Enter on the focused stats button"
click_control StatsPanel/.*/BackButton
expect_closed stats_back_closed "its back button" stats_keys_open

# Settings: its button opens it; a click beside it closes it.
click_button before_settings HUD/SettingsButton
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
remember_before settings_keys_closed
tap Return
expect_open settings_again_open "Enter on the focused settings button"
click_control SettingsPanel/.*/CloseButton
expect_closed settings_cross_closed "its close cross" settings_again_open

stop_game
exit $fail
