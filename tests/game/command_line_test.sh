#!/usr/bin/env bash
# The program itself: a refused argument is one line on standard error and exit status 2.
set -uo pipefail
GAME="$1"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
fail=0
refuse() {
  local err code
  err="$("$GAME" "$@" 2>&1 >/dev/null)"
  code=$?
  if [[ $code != 2 || $(printf '%s\n' "$err" | wc -l) != 1 || $err != dodgeroom:* ]]; then
    echo "FAIL: $* gave status $code and: $err"
    fail=1
  fi
}
refuse --quitafter=1
refuse --quit-after=nan
refuse --size=4294967297x300
refuse --data-dir=
refuse -- --headless
# Runs that go on as before but say once, in one line, what they cannot do.
warn() {
  local pattern="$1" err code
  shift
  err="$("$GAME" --headless --quit-after=0.1 "$@" 2>&1 >/dev/null)"
  code=$?
  if [[ $code != 0 || $(printf '%s\n' "$err" | wc -l) != 1 || $err != *"$pattern"* ]]; then
    echo "FAIL: $* gave status $code and: $err"
    fail=1
  fi
}
touch "$DATA/file"
warn "cannot save in $DATA/file" --data-dir="$DATA/file"
warn "cannot save in $DATA/file/sub" --data-dir="$DATA/file/sub"
# The kernel's folders and a folder of devices are no place for records, even for root.
for dir in /proc /sys /dev; do
  warn "cannot save in $dir (" --data-dir="$dir" -- --autostart
  [[ -e $dir/player_stats.cfg || -e $dir/settings.cfg ]] && { echo "FAIL: a file was made in $dir"; fail=1; }
done
warn "no screenshot" --data-dir="$DATA" --screenshot="$DATA/shot.png"
warn "no content folder" --data-dir="$DATA" --assets="$DATA/none"
# A recording that could not be written is refused before the game is played.
refuse --headless --quit-after=1 --record="$DATA/file/round.replay"
refuse --headless --quit-after=1 --record="$DATA"
# A replay's private folder goes when it ends, after SIGTERM or SIGINT too; one that a
# killed replay left behind goes at the next replay's start, one of a running replay stays.
"$GAME" --headless --quit-after=3000 --data-dir="$DATA" --record="$DATA/long.replay" -- --autostart >/dev/null 2>&1 ||
  { echo "FAIL: recording a long game gave status $?"; fail=1; }
export TMPDIR="$DATA/tmp"
mkdir -p "$TMPDIR/dodgeroom-replay-killed1" "$TMPDIR/dodgeroom-replay-running"
touch "$TMPDIR/dodgeroom-replay-killed1/player_stats.cfg"
flock "$TMPDIR/dodgeroom-replay-running" sleep 30 &
holder=$!
sleep 0.2
for signal in TERM INT; do
  "$GAME" --headless --replay="$DATA/long.replay" >/dev/null 2>&1 &
  game=$!
  sleep 0.4
  [[ -e $TMPDIR/dodgeroom-replay-killed1 ]] && { echo "FAIL: a stale replay folder stayed"; fail=1; }
  [[ $(ls "$TMPDIR" | wc -l) == 2 ]] || { echo "FAIL: the replay has no folder of its own: $(ls "$TMPDIR")"; fail=1; }
  kill -"$signal" "$game"
  wait "$game"
  code=$?
  [[ $code == $((128 + $(kill -l "$signal"))) ]] || { echo "FAIL: SIG$signal gave status $code"; fail=1; }
  [[ $(ls "$TMPDIR") == dodgeroom-replay-running ]] || { echo "FAIL: after SIG$signal: $(ls "$TMPDIR")"; fail=1; }
done
kill "$holder" 2>/dev/null
unset TMPDIR
help="$("$GAME" --help)" || { echo "FAIL: --help gave status $?"; fail=1; }
for name in --headless --quit-after --autostart --scene --room-shape --look --door; do
  grep -q -- "^  $name" <<<"$help" || { echo "FAIL: --help omits $name"; fail=1; }
done
"$GAME" --headless --quit-after=0.1 --data-dir="$DATA" -- --autostart >/dev/null 2>&1 ||
  { echo "FAIL: a valid command line gave status $?"; fail=1; }
exit $fail
