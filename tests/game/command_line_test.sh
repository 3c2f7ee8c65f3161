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
help="$("$GAME" --help)" || { echo "FAIL: --help gave status $?"; fail=1; }
for name in --headless --quit-after --autostart --scene --room-shape --look --door; do
  grep -q -- "^  $name" <<<"$help" || { echo "FAIL: --help omits $name"; fail=1; }
done
"$GAME" --headless --quit-after=0.1 --data-dir="$DATA" -- --autostart >/dev/null 2>&1 ||
  { echo "FAIL: a valid command line gave status $?"; fail=1; }
exit $fail
