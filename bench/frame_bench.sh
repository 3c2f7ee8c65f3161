#!/usr/bin/env bash
# The game's frame, start and memory, measured in the real program beside a window that is
# only cleared and swapped (frame_floor). Without a DISPLAY it runs in a private Xvfb, and
# so under Mesa's software rasteriser where the machine has no GPU.
#   bench/frame_bench.sh BUILD_DIR [SECONDS] [BALLS]     (10 s, 300 balls by default)
# Prints one line for each: the floor, the crowded round (1280x720, HUD and shadows on),
# the starts to the first drawn home screen, and the way from the home screen into a round
# (xdotool presses its key).
set -euo pipefail
BUILD=${1:?usage: frame_bench.sh BUILD_DIR [SECONDS] [BALLS]}
SECONDS_RUN=${2:-10}
BALLS=${3:-300}
HERE=$(cd "$(dirname "$0")" && pwd)
GAME="$BUILD/dodgeroom"
WORK=$(mktemp -d)
. "$HERE/../tests/display/xvfb.sh"
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb 1280x720x24
  trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$XVFB_DIR" "$WORK"' EXIT
else
  trap 'rm -rf "$WORK"' EXIT
fi
# The game's own stats line, without the program's name.
stats() { grep '^dodgeroom: frames' "$1" | sed 's/^dodgeroom: //'; }
game() {  # LOG ARGS...
  local log=$1
  shift
  "$GAME" --size=1280x720 --data-dir="$WORK/data" --frame-stats "$@" >/dev/null 2>"$log"
}

echo "floor:  $("$BUILD/frame_floor" "$SECONDS_RUN" 1280x720 | sed 's/^floor: //')"
game "$WORK/round.log" --quit-after="$SECONDS_RUN" -- --scene=arena_enclosed --autostart --balls="$BALLS"
echo "round:  $BALLS balls, $(stats "$WORK/round.log")"
# A start is timed to the first frame on screen, the home screen's; the shader programs
# are in the cache from the runs before (the first run of all fills it).
for i in 1 2 3 4 5; do
  game "$WORK/start$i.log" --quit-after=0.5
  sed -n 's/.*first \([0-9]*\) ms after start.*/\1/p' "$WORK/start$i.log"
done | sort -n | tr '\n' ' ' | awk '{ printf "start:  first home screen after %s ms (median of 5: %s ms)\n", $0, $3 }'
# From the home screen into a round, as a player goes: the home screen for two seconds,
# then Return on its focused endless button. The second line is the way into the round:
# the frames from the one that changed the scene on.
game "$WORK/enter.log" --quit-after=6 &
GAME_PID=$!
key_after 2 Return
wait "$GAME_PID"
echo "home:   the home screen and the round, $(stats "$WORK/enter.log")"
echo "enter:  $(grep '^dodgeroom: since the scene became' "$WORK/enter.log" | sed 's/^dodgeroom: since the scene became [^:]*: //')"
