# Sourced by the campaign's display tests after drive.sh: the level buttons of the home
# screen (click_control "LevelList/level_6"), the level's progress line, and a round played
# until that line changes.

# The level's progress line under the stats line, where the game lists it while playing.
STATUS_LINE=
find_status_line() {
  [ -n "$STATUS_LINE" ] || STATUS_LINE=$(control_region HUD/StatsLabel/LevelStatusLabel) ||
    STATUS_LINE=
}
STATUS_TEXT="r > 0.75 && g > 0.6 && b < 0.5"  # its gold letters, whatever shows behind
# The exit platform, light gold in the sun, a little dimmer through the glass.
EXIT_GOLD="r > 0.6 && g > 0.55 && b < 0.55 && g > b + 0.2"

# unlock_through LEVEL_ID: a data directory in which every level up to that one is cleared.
unlock_through() {
  local ids="" n=${1#level_}
  for i in $(seq "$n"); do ids="$ids${ids:+, }\"level_$i\""; done
  mkdir -p "$DATA"
  printf '[progress]\ncleared_level_ids = [%s]\n' "$ids" >"$DATA/level_progress.cfg"
}

status_letters() {  # NAME OUT: the letters of the progress line alone, white on black
  convert "$WORK/$1.png" -crop "$STATUS_LINE" +repage -fx "$STATUS_TEXT ? 1 : 0" "$WORK/$2.png"
}
status_moved() {  # REFERENCE NAME: the progress line reads differently
  find_status_line
  [ -n "$STATUS_LINE" ] || return 1
  status_letters "$1" status_a
  status_letters "$2" status_b
  local d
  d=$(compare -metric RMSE "$WORK/status_a.png" "$WORK/status_b.png" null: 2>&1 |
    sed 's/.*(\(.*\))/\1/')
  ge "$d" 0.05
}
hits() { grep -c '^Player hit!' "$WORK/stdout"; }

# play_until_status_moves NAME OPENING SECONDS [STEP]: from the aiming phase, grabs the
# pointer, throws, runs OPENING, then runs STEP (or waits) until the progress line differs
# from the one shot right after the throw, for at most SECONDS. A hit restarts the round
# with R and plays it the same way, three rounds at most. Leaves $WORK/NAME_start.png and
# $WORK/NAME.png.
play_until_status_moves() {
  local name=$1 opening=$2 seconds=$3 step=${4:-"sleep 0.3"} rounds=1 before
  local deadline=$((SECONDS + seconds))
  _open_round() {
    before=$(hits)
    # A click on the view grabs the pointer (or, grabbed already, throws); T throws. The
    # opening follows at once, before the ball is back from the ring.
    xdotool click 1
    sleep 0.2
    tap t
    eval "$opening"
    shoot "${name}_start"
  }
  _open_round
  while [ "$SECONDS" -lt "$deadline" ]; do
    eval "$step"
    shoot "$name"
    if [ "$(hits)" -ne "$before" ]; then
      release_keys
      [ "$rounds" -ge 3 ] && return 1
      echo "round $rounds: hit before the line moved; again"
      rounds=$((rounds + 1))
      tap r
      shoot_until 20 aiming shows_throw_button || return 1
      _open_round
      continue
    fi
    status_moved "${name}_start" "$name" && return 0
  done
  return 1
}
release_keys() { xdotool keyup shift w a d 2>/dev/null; }
