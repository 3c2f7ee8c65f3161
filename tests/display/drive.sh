# Sourced by the display tests that play the real game through X input: start it in a
# private X server, press keys and click like a player, and take screenshots of the screen.
# Needs GAME (the executable) set by the test; every picture and log goes to $WORK, which
# is kept when a test fails (or when DODGEROOM_KEEP_SHOTS is set) so the steps can be seen.
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
. "$(dirname "${BASH_SOURCE[0]}")/controls.sh"

SCREEN_W=1280
SCREEN_H=720
GAME_PID=
WORK=$(mktemp -d "${TMPDIR:-/tmp}/dodgeroom-e2e.XXXXXX")
DATA="$WORK/data"
# Where the game keeps the list of the controls on screen: "Path/To/Name X Y W H".
CONTROLS="$WORK/controls.txt"

for tool in xdotool convert compare import; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

finish_drive() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  rm -rf "$XVFB_DIR"
  if [ "$fail" -ne 0 ] || [ -n "${DODGEROOM_KEEP_SHOTS:-}" ]; then
    echo "screenshots and logs kept in $WORK"
  else
    rm -rf "$WORK"
  fi
}
start_xvfb "${SCREEN_W}x${SCREEN_H}x24"
trap finish_drive EXIT

# A step the rest of the test builds on: without it there is nothing more to look at.
require() {  # message, condition result
  check "$1" "$2"
  if [ "$2" -ne 0 ]; then
    echo "--- game stdout"; cat "$WORK/stdout" 2>/dev/null
    echo "--- game stderr"; grep -v '^ALSA lib' "$WORK/stderr" 2>/dev/null | tail -n 20
    exit 1
  fi
}

# poll SECONDS COMMAND...: runs COMMAND every quarter second until it succeeds.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    game_alive || return 1
    sleep 0.25
  done
}

# start_game ARGS...: the game in the background at the test's screen size; the safety
# quit only matters when the test itself hangs.
start_game() {
  rm -f "$CONTROLS"
  "$GAME" --size="${SCREEN_W}x${SCREEN_H}" --quit-after=150 --data-dir="$DATA" \
    --control-report="$CONTROLS" "$@" >"$WORK/stdout" 2>"$WORK/stderr" &
  GAME_PID=$!
}
game_alive() { kill -0 "$GAME_PID" 2>/dev/null; }
game_window() { xdotool search --name "Dodge Room" 2>/dev/null | head -n1; }
has_window() { [ -n "$(game_window)" ]; }

# stop_game: asks the game to quit as the window manager would and waits for it.
stop_game() {
  kill -TERM "$GAME_PID" 2>/dev/null
  for _ in $(seq 40); do game_alive || break; sleep 0.25; done
  game_alive && kill -KILL "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=
}

# shoot NAME: the screen as it is now, in $WORK/NAME.png. The raw grab is fast; the PNG
# is written with light compression so that polling stays quick.
shoot() {
  import -silent -window root "$WORK/$1.ppm" 2>/dev/null || return 1
  convert "$WORK/$1.ppm" -quality 10 "$WORK/$1.png" && rm -f "$WORK/$1.ppm"
}
spread_of() { picture_spread "$WORK/$1.png"; }
# The root-mean-square difference of two shots, 0..1.
difference() {  # NAME NAME [WxH+X+Y: that region of both alone]
  local a="$WORK/$1.png" b="$WORK/$2.png"
  if [ -n "${3:-}" ]; then
    convert "$a" -crop "$3" +repage "$WORK/$1-region.png"
    convert "$b" -crop "$3" +repage "$WORK/$2-region.png"
    a="$WORK/$1-region.png" b="$WORK/$2-region.png"
  fi
  compare -metric RMSE "$a" "$b" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}
# Share of pixels in a WxH+X+Y region of a shot that pass an fx test (0..1).
share_in() {  # NAME, region, fx expression
  convert "$WORK/$1.png" -crop "$2" +repage -fx "$3 ? 1 : 0" -colorspace gray \
    -format '%[fx:mean]' info:
}
bright_in() { bright_share "$WORK/$1.png" "$2"; }

# shoot_until SECONDS NAME TEST ARGS...: shoots NAME until TEST NAME ARGS... succeeds.
shoot_until() {
  local seconds=$1 name=$2
  shift 2
  _shot_passes() { shoot "$name" && "$@" "$name"; }
  poll "$seconds" _shot_passes "$@"
}
is_drawn() { ge "$(spread_of "$1")" 0.03; }
differs_from() {  # REFERENCE THRESHOLD NAME
  ge "$(difference "$1" "$3")" "$2"
}

# A player's key press, held for a tenth of a second as fingers do.
tap() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}
# "X Y" of the middle of the control, once it is on screen (waiting up to 10 s for it).
control_centre() {  # PATH
  poll 10 shows_control "$1" || { echo "no control $1 on screen" >&2; return 1; }
  control_rect "$1" | awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'
}
# A player's left click in the middle of a named control.
click_control() {  # PATH
  local at
  at=$(control_centre "$1") || return 1
  click_at $at
}

# A player's left click at X Y.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# The game is running, has opened its window and draws the home screen (the pointer rests
# over the window, whose keyboard focus follows it).
start_on_home() {
  start_game "$@"
  poll 30 has_window
  require "the game opens its window" $?
  xdotool mousemove $((SCREEN_W - 10)) 10
  shoot_until 30 home is_drawn
  require "the home screen is drawn" $?
}

# The HUD's orange throw button, shown while aiming: its face, once the game has listed it
# (it keeps its place for the rest of the test).
THROW_BUTTON=
find_throw_button() {
  [ -n "$THROW_BUTTON" ] || THROW_BUTTON=$(control_region HUD/ThrowButton 12) || THROW_BUTTON=
}
throw_button_share() {
  [ -n "$THROW_BUTTON" ] || { echo 0; return; }
  share_in "$1" "$THROW_BUTTON" "r > 0.8 && g > 0.3 && g < 0.62 && b < 0.3"
}
shows_throw_button() { find_throw_button; ge "$(throw_button_share "$1")" 0.5; }
hides_throw_button() {
  find_throw_button
  ! shows_control HUD/ThrowButton && lt "$(throw_button_share "$1")" 0.05
}
