#!/usr/bin/env bash
# Makes the screenshots the AppStream data lists, with the game itself in a private X
# server, at release time: home.png (the home screen), aiming.png (the opening throw being
# aimed) and playing.png (a busy room), each 1280x720, into OUT (default dist/screenshots).
# Usage: tools/make_screenshots.sh [BUILD_DIR [OUT]]   (needs Xvfb and a built game)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-$here/../build}/dodgeroom"
out="${2:-$here/../dist/screenshots}"
[ -x "$game" ] || { echo "make_screenshots.sh: no game at $game; build it first" >&2; exit 1; }
tmp="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$tmp/display")"
mkdir -p "$out"

# shot NAME SECONDS ARGUMENTS...: a fresh player (no saved choices), a fixed seed, and the
# last frame drawn after SECONDS of game time.
shot() {
  local name=$1 seconds=$2
  shift 2
  rm -rf "$tmp/data"
  "$game" --data-dir="$tmp/data" --size=1280x720 --seed=11 --quit-after="$seconds" \
    --screenshot="$tmp/$name.png" "$@" >/dev/null 2>"$tmp/$name.log" ||
    { echo "make_screenshots.sh: $name failed:" >&2; cat "$tmp/$name.log" >&2; exit 1; }
  # No time stamps or tool names in the files, so a rerun of the same frame is the same bytes.
  convert "$tmp/$name.png" -strip -define png:exclude-chunks=date,time "$out/$name.png"
  echo "wrote $out/$name.png"
}
shot home 2
shot aiming 2 --scene=arena_enclosed
shot playing 0.8 --autostart --balls=16
