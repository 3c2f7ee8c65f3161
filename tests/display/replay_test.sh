#!/usr/bin/env bash
# A round played through the real window with --record, then played back: headless, in a
# window as fast as it draws, and in a window held to a few frames a second. Every
# playback ends as the round did (the same hit line, no word of going another way), the
# window's playback pauses on Space, the player's records are left alone, and a damaged
# recording is refused with one line.
set -u
GAME=${1:?usage: replay_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"

SIZE=480x270
REPLAY="$WORK/round.replay"

# Endless play thrown at once among a crowd of balls, so the round surely ends with a hit;
# the player looks around and dodges, before and after.
start_game --size=$SIZE --quit-after=12 --record="$REPLAY" -- --autostart --balls=40
poll 30 has_window
require "the game opens its window" $?
xdotool mousemove --window "$(game_window)" 240 120
xdotool mousemove_relative -- 25 4
sleep 0.2
xdotool mousemove_relative -- -10 2
xdotool keydown a
sleep 0.6
xdotool keyup a
tap space
xdotool keydown w keydown shift
sleep 0.5
xdotool keyup shift keyup w
xdotool keydown c
sleep 0.4
xdotool keyup c
tap q
xdotool mousemove_relative -- 30 0
tap e
for _ in $(seq 120); do game_alive || break; sleep 0.25; done
! game_alive
require "the recorded game ends at its time" $?
wait "$GAME_PID"
check "the recorded game exits cleanly" $?
GAME_PID=
cp "$WORK/stdout" "$WORK/recorded.stdout"
grep -q '^Player hit!' "$WORK/recorded.stdout"
require "the recorded round ends with a hit" $?
[ -s "$REPLAY" ]
require "the recording is written" $?
size=$(stat -c %s "$REPLAY")
[ "$size" -lt 16384 ]
check "the recording is small ($size bytes)" $?
records_before=$(cat "$DATA"/*.cfg 2>/dev/null | md5sum)

# plays NAME ARGS...: plays the recording back, leaving NAME.stdout and NAME.stderr.
plays_back() {
  local name=$1
  shift
  timeout 120 "$GAME" --replay="$REPLAY" "$@" >"$WORK/$name.stdout" 2>"$WORK/$name.stderr"
  local rc=$?
  check "$name: the playback exits cleanly (rc $rc)" "$rc"
  cmp -s "$WORK/recorded.stdout" "$WORK/$name.stdout"
  check "$name: the same hit line as the recorded round ($(head -c 80 "$WORK/$name.stdout"))" $?
  ! grep -q "another way" "$WORK/$name.stderr"
  check "$name: it never goes another way than the recording" $?
}
plays_back headless --headless
plays_back window
plays_back slow_window --max-fps=8
! grep -q "running without a window" "$WORK/window.stderr" "$WORK/slow_window.stderr"
check "the window playbacks had a window" $?

# Watching: Space pauses the playback, and a paused playback stands still.
"$GAME" --replay="$REPLAY" >"$WORK/watch.stdout" 2>"$WORK/watch.stderr" &
GAME_PID=$!
poll 30 has_window
require "the playback opens its window" $?
xdotool mousemove --window "$(game_window)" 240 120
sleep 1.5
tap space
sleep 0.5
xdotool getwindowname "$(game_window)" | grep -q "paused"
check "Space pauses the playback (the title says so)" $?
shoot paused_a
sleep 1
shoot paused_b
lt "$(difference paused_a paused_b)" 0.002
check "a paused playback stands still" $?
is_drawn paused_a
check "the playback is drawn" $?
tap Escape
for _ in $(seq 40); do game_alive || break; sleep 0.25; done
! game_alive
check "Escape ends the playback" $?
GAME_PID=

[ "$(cat "$DATA"/*.cfg 2>/dev/null | md5sum)" = "$records_before" ]
check "the playbacks leave the player's records alone" $?

head -c 60 "$REPLAY" >"$WORK/damaged.replay"
"$GAME" --headless --replay="$WORK/damaged.replay" >"$WORK/damaged.stdout" 2>"$WORK/damaged.stderr"
rc=$?
[ "$rc" -eq 1 ] && [ "$(wc -l <"$WORK/damaged.stderr")" -eq 1 ] &&
  grep -q "^dodgeroom: cannot replay .*damaged" "$WORK/damaged.stderr" && [ ! -s "$WORK/damaged.stdout" ]
check "a damaged recording is refused with one line (rc $rc: $(cat "$WORK/damaged.stderr"))" $?

exit "$fail"
