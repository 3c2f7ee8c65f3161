#!/usr/bin/env bash
# Runs the real game in a virtual X display: it opens on the home screen, reads its
# progress from the data directory it is given, and Enter on the focused endless button
# starts a round.
set -u
GAME=${1:?usage: home_test.sh path/to/dodgeroom}
. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/controls.sh"
start_xvfb 1280x720x24
WORK=$(mktemp -d)
trap 'kill $GAME_PID 2>/dev/null; rm -rf "$WORK"; kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$XVFB_DIR"' EXIT
GAME_PID=
command -v convert >/dev/null || { echo "ImageMagick is not installed"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 1; }

# run NAME SECONDS DATA_DIR: runs the game in the background, leaving $WORK/NAME.png and
# the list of its controls, $WORK/NAME.controls, at the end
run() {
  CONTROLS="$WORK/$1.controls"
  timeout 120 "$GAME" --size=1280x720 --quit-after="$2" --screenshot="$WORK/$1.png" \
    --data-dir="$3" --frame-stats --control-report="$CONTROLS" >"$WORK/$1.log" 2>&1 &
  GAME_PID=$!
}
finish() {  # NAME
  wait "$GAME_PID"
  local rc=$?
  check "$1: the game exits cleanly (rc $rc)" "$rc"
  ! grep -q "running without a window" "$WORK/$1.log"
  check "$1: a window was opened" $?
  [ -s "$WORK/$1.png" ]
  check "$1: a screenshot is written" $?
}

# The home screen of a first launch.
run home 3 "$WORK/fresh"
finish home
if [ -s "$WORK/home.png" ]; then
  sd=$(picture_spread "$WORK/home.png")
  ge "$sd" 0.03
  check "home: something is drawn (spread $sd)" $?
  # The title's white letters, in the middle of its line.
  TITLE=$(control_region HomeScreen/.*/TitleLabel)
  title_words() {  # the middle third of the title's line, where its letters stand
    set -- ${TITLE//[x+]/ }
    echo "$(($1 / 3))x$2+$(($3 + $1 / 3))+$4"
  }
  title=$(bright_share "$WORK/home.png" "$(title_words)")
  ge "$title" 0.15
  check "home: the title is drawn (bright share $title)" $?
fi
[ ! -e "$WORK/fresh/level_progress.cfg" ]
check "home: looking at the home screen writes nothing" $?

# A data directory in which level 1 is cleared: level 2's button is no longer greyed out.
mkdir -p "$WORK/played"
printf '[progress]\ncleared_level_ids = ["level_1"]\nlevel_best_scores = { level_1 = 99.5 }\n' \
  >"$WORK/played/level_progress.cfg"
run played 3 "$WORK/played"
finish played
if [ -s "$WORK/home.png" ] && [ -s "$WORK/played.png" ]; then
  # The second level's button, where the first launch listed it.
  CONTROLS="$WORK/home.controls"
  level_2=$(control_region LevelList/level_2)
  locked=$(bright_share "$WORK/home.png" "$level_2")
  open=$(bright_share "$WORK/played.png" "$level_2")
  awk -v a="$open" -v b="$locked" 'BEGIN { exit !(a > b + 0.01) }'
  check "played: level 2 reads as open with the given data directory ($open > $locked)" $?
fi
grep -q "level_1" "$WORK/played/level_progress.cfg"
check "played: the progress file is left as it was" $?

# Enter on the focused endless button starts a round.
run round 6 "$WORK/fresh"
key_after 2 Return
finish round
if [ -s "$WORK/home.png" ] && [ -s "$WORK/round.png" ]; then
  diff=$(compare -metric RMSE "$WORK/home.png" "$WORK/round.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  ge "$diff" 0.05
  check "round: the screen after Enter is not the home screen (difference $diff)" $?
  title=$(bright_share "$WORK/round.png" "$(title_words)")
  awk -v t="$title" 'BEGIN { exit !(t < 0.1) }'
  check "round: the title is gone (bright share $title)" $?
fi
# The frame times at exit tell the way into the round apart.
grep -Eq '^dodgeroom: since the scene became arena_enclosed: frames [1-9][0-9]*, median [0-9.]+ ms, p99 [0-9.]+ ms, longest [0-9.]+ ms$' "$WORK/round.log"
check "round: the frames since the scene changed are told at exit" $?
grep -Eq '^dodgeroom: since the scene' "$WORK/home.log"
check "home: no scene change is told where there was none" $((1 - $?))
exit $fail
