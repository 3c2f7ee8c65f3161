# The window follows a resize: the last frame fills the new size, with the 3D view to its
# corners and the interface still in place. (Full screen asks the window manager, which a
# bare X server does not have, so F11 is not tried here.)
set -eu
SCENE="$(dirname "$1")/render_scene"
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x720x24
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"; kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$XVFB_DIR"' EXIT

# Runs the scene at 640x360, does "$@" to its window once it shows, and saves the last frame.
run_with() {
  local shot=$1
  shift
  "$SCENE" --size=640x360 --quit-after=4 --screenshot="$shot" >"$OUT/stdout" 2>"$OUT/stderr" &
  local pid=$!
  local win
  win=$(timeout 60 xdotool search --sync --name "Dodge Room" | head -n1)
  sleep 1
  "$@" "$win"
  wait $pid || { echo "the scene failed"; cat "$OUT/stderr"; exit 1; }
}
resize() { xdotool windowsize "$1" 800 500; }

fail=0
expect_size() {
  local got
  got=$(identify -format '%w x %h' "$1")
  if [ "$got" = "$2" ]; then echo "ok   $3: $got"; else echo "FAIL $3: $got, not $2"; fail=1; fi
}
expect_pixel() {
  read -r r g b <<<"$(pixel_at "$1" "$2" "$3")"
  if awk -v r="$r" -v g="$g" -v b="$b" "BEGIN { exit !($4) }"; then
    echo "ok   $5 ($r $g $b)"
  else
    echo "FAIL $5 at $2,$3 is ($r $g $b)"; fail=1
  fi
}

run_with "$OUT/resized.png" resize
expect_size "$OUT/resized.png" "800 x 500" "resized"
expect_pixel "$OUT/resized.png" 790 490 'r + g + b > 30' "the 3D view reaches the far corner"
expect_pixel "$OUT/resized.png" 200 130 'r < 60 && g < 60 && b < 70' "the ui panel stays at the top left"
expect_pixel "$OUT/resized.png" 413 200 'r > 200 && r > g + 80' "the ring keeps its place in the view"
exit $fail
