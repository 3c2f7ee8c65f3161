# Sourced by the display tests: start_xvfb starts a private X server on a free display
# number and exports DISPLAY; it is stopped when the test's shell exits. start_shots does
# the same and gives the test a folder $WORK for its pictures and logs, gone at the exit too.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
  XVFB_DIR=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${1:-1280x720x24}" -nolisten tcp 3>"$XVFB_DIR/display" \
    >"$XVFB_DIR/log" 2>&1 &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$XVFB_DIR"' EXIT
  for _ in $(seq 100); do
    [ -s "$XVFB_DIR/display" ] && break
    sleep 0.1
  done
  [ -s "$XVFB_DIR/display" ] || { echo "Xvfb did not start"; cat "$XVFB_DIR/log"; exit 1; }
  export DISPLAY=":$(head -n1 "$XVFB_DIR/display")"
}

start_shots() {
  start_xvfb "$@"
  command -v convert >/dev/null || { echo "ImageMagick is not installed"; exit 1; }
  WORK=$(mktemp -d)
  trap 'rm -rf "$WORK"; kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$XVFB_DIR"' EXIT
}

# check MESSAGE STATUS: "ok" or "FAIL" for one condition's exit status; a FAIL sets fail=1,
# which the test exits with at its end.
fail=0
check() {
  if [ "$2" -eq 0 ]; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi
}
ge() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
lt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# The standard deviation of a picture's pixels, 0..1; 0 for a blank picture.
picture_spread() {
  convert "$1" -format '%[fx:standard_deviation]' info:
}

# "r g b" of one pixel, 0..255.
pixel_at() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)] %[fx:int(255*p{'"$2"','"$3"'}.g)] %[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# The share of pixels brighter than 80 % in a WxH+X+Y region (text on a dark ground).
bright_share() {
  convert "$1" -crop "$2" +repage -colorspace gray -threshold 80% -format '%[fx:mean]' info:
}

# The share of strongly coloured pixels in a WxH+X+Y region (bright balls before a grey sky).
saturated_share() {
  convert "$1" -crop "$2" +repage -colorspace HSL -channel G -separate -threshold 45% \
    -format '%[fx:mean]' info:
}

# key_after SECONDS KEY: once the game's window is up, waits SECONDS, gives the window the
# keyboard with a click on an empty corner of a 1280-wide screen and presses KEY.
key_after() {
  for _ in $(seq 100); do
    xdotool search --name "Dodge Room" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep "$1"
  xdotool mousemove 1270 10 click 1
  sleep 0.5
  xdotool key "$2"
}
