#!/usr/bin/env bash
# The characters in a real window: each one stands in the room, drawn in its own colours
# (the capsule the player used to be has none of them); the animated one walks, jumps,
# ducks and falls, each pose different from its stand; an unknown name shows the default
# character; in a round the default character is seen from behind in third person.
set -u
GAME=${1:?usage: characters_test.sh path/to/dodgeroom}
. "$(dirname "$0")/xvfb.sh"
start_shots 1280x720x24

# shot NAME SECONDS ARGS...: runs the game for that long and leaves $WORK/NAME.png
shot() {
  local name=$1 seconds=$2
  shift 2
  timeout 120 "$GAME" --size=1280x720 --quit-after="$seconds" --screenshot="$WORK/$name.png" \
    --data-dir="$WORK/data" -- "$@" >"$WORK/$name.log" 2>&1
  local rc=$?
  check "$name: the game exits cleanly (rc $rc)" "$rc"
  [ -s "$WORK/$name.png" ]
  check "$name: a screenshot is written" $?
}
character() {  # NAME CHARACTER [CLIP]
  local name=$1 who=$2
  shift 2
  shot "$name" 1.2 --scene=room_view --character="$who" ${1:+--clip=$1}
}

# Where the character stands in the room view, and the share of its pixels of a colour.
FIGURE=360x460+460+130
share() {  # file, crop geometry, fx expression
  convert "$1" -crop "$2" +repage -fx "$3 ? 1 : 0" -colorspace gray -format '%[fx:mean]' info:
}
# The root-mean-square difference of two pictures in a region, 0..1.
differs() {  # a, b, region
  convert "$1" -crop "$3" +repage "$WORK/a.png"
  convert "$2" -crop "$3" +repage "$WORK/b.png"
  compare -metric RMSE "$WORK/a.png" "$WORK/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}

RED="r > 0.45 && r > 2.5 * g && r > 2.5 * b"
YELLOW="r > 0.6 && g > 0.55 && r - b > 0.35"
ORANGE="r > 0.6 && g > 0.3 && g < 0.85 * r && b < 0.4 * r"
WHITE="r > 0.8 && g > 0.8 && b > 0.85"

character chibi chibi
character nobody nobody
character robot robot
character mixamo mixamo_default
for clip in walk_forward jump duck die; do character "mixamo_$clip" mixamo_default "$clip"; done

for pair in "chibi:$RED" "robot:($ORANGE) || ($WHITE)" "mixamo:$YELLOW"; do
  name=${pair%%:*}
  colour=${pair#*:}
  [ -s "$WORK/$name.png" ] || continue
  s=$(share "$WORK/$name.png" "$FIGURE" "$colour")
  ge "$s" 0.005
  check "$name: stands in the room in its own colours (share $s)" $?
done

if [ -s "$WORK/nobody.png" ] && [ -s "$WORK/chibi.png" ]; then
  d=$(differs "$WORK/nobody.png" "$WORK/chibi.png" "$FIGURE")
  awk -v d="$d" 'BEGIN { exit !(d < 0.02) }'
  check "an unknown character shows the default one (difference $d)" $?
  ! grep -v '^ALSA lib' "$WORK/nobody.log" | grep -qi "error\|cannot"
  check "an unknown character is no error" $?
fi

for clip in walk_forward jump duck die; do
  [ -s "$WORK/mixamo_$clip.png" ] && [ -s "$WORK/mixamo.png" ] || continue
  d=$(differs "$WORK/mixamo_$clip.png" "$WORK/mixamo.png" "$FIGURE")
  ge "$d" 0.02
  check "mixamo_default's $clip differs from its stand (difference $d)" $?
  s=$(share "$WORK/mixamo_$clip.png" "$FIGURE" "$YELLOW")
  ge "$s" 0.003
  check "mixamo_default's $clip is still drawn (share $s)" $?
done

# In a round, from behind: the default character's hoodie below the middle of the view.
shot round 1.0 --autostart
if [ -s "$WORK/round.png" ]; then
  s=$(share "$WORK/round.png" 400x320+440+380 "$RED")
  ge "$s" 0.01
  check "round: the default character is seen in third person (share $s)" $?
fi

if [ -n "${CHARACTERS_TEST_KEEP:-}" ]; then cp "$WORK"/*.png "$CHARACTERS_TEST_KEEP"/ 2>/dev/null; fi
exit $fail
