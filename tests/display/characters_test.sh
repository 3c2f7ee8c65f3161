#!/usr/bin/env bash
# The characters in a real window: each one stands in the room 2.0 tall on the floor, drawn
# in its own colours (the capsule the player used to be has none of them); each walks,
# jumps, ducks and falls, each pose different from its stand; an unknown name shows the
# default character; in a round the default character is seen from behind in third person.
# A character as a player adds one (tests/fixtures/characters/feet_first: origin at its
# feet, clips named Idle, Walk and Jump, no wrapper) stands on the floor and animates too.
set -u
GAME=${1:?usage: characters_test.sh path/to/dodgeroom}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/xvfb.sh"
start_shots 1280x720x24

# Content trees beside the game's own: "added" with the test character among the shipped
# ones, "bare" with no character at all (its view shows the empty spot).
ASSETS=$(cd "$HERE/../../assets" && pwd)
for tree in added bare; do
  mkdir -p "$WORK/$tree/models/characters"
  for entry in "$ASSETS"/*; do
    [ "$(basename "$entry")" = models ] || ln -s "$entry" "$WORK/$tree/"
  done
  ln -s "$ASSETS/models/characters_deferred" "$WORK/$tree/models/"
done
for who in "$ASSETS"/models/characters/*; do ln -s "$who" "$WORK/added/models/characters/"; done
ln -s "$HERE/../fixtures/characters/feet_first" "$WORK/added/models/characters/"

# shot NAME SECONDS ARGS...: runs the game for that long and leaves $WORK/NAME.png
shot() {
  local name=$1 seconds=$2
  shift 2
  timeout 120 "$GAME" --size=1280x720 --quit-after="$seconds" --screenshot="$WORK/$name.png" \
    --data-dir="$WORK/data" "$@" >"$WORK/$name.log" 2>&1
  local rc=$?
  check "$name: the game exits cleanly (rc $rc)" "$rc"
  [ -s "$WORK/$name.png" ]
  check "$name: a screenshot is written" $?
}
character() {  # NAME CHARACTER [CLIP]
  local name=$1 who=$2
  shift 2
  shot "$name" 1.2 --assets="$WORK/added" -- --scene=room_view --character="$who" ${1:+--clip=$1}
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
# "TOP BOTTOM": the rows of the highest and lowest pixel that differ from the empty spot.
extent() {
  convert "$WORK/empty.png" "$1" -compose difference -composite -colorspace gray \
    -threshold 12% -format '%@' info: | awk -F'[x+]' '{ print $4, $4 + $2 - 1 }'
}

RED="r > 0.45 && r > 2.5 * g && r > 2.5 * b"
YELLOW="r > 0.6 && g > 0.55 && r - b > 0.35"
ORANGE="r > 0.6 && g > 0.3 && g < 0.85 * r && b < 0.4 * r"
WHITE="r > 0.8 && g > 0.8 && b > 0.85"
GREEN="g > 0.3 && g > 2 * r && g > 2 * b"
COLOURS=("chibi:$RED" "robot:($ORANGE) || ($WHITE)" "mixamo_default:$YELLOW" "feet_first:$GREEN")
CLIPS="walk_forward jump duck die"

shot empty 1.2 --assets="$WORK/bare" -- --scene=room_view --character=nobody
character nobody nobody
for pair in "${COLOURS[@]}"; do
  who=${pair%%:*}
  character "$who" "$who"
done
for who in chibi robot mixamo_default; do
  for clip in $CLIPS; do character "${who}_$clip" "$who" "$clip"; done
done
# The test character's own clips: Walk (and Walk played backward) and Jump.
for clip in walk_forward walk_backward jump; do character "feet_first_$clip" feet_first "$clip"; done

for pair in "${COLOURS[@]}"; do
  who=${pair%%:*}
  colour=${pair#*:}
  [ -s "$WORK/$who.png" ] || continue
  s=$(share "$WORK/$who.png" "$FIGURE" "$colour")
  ge "$s" 0.005
  check "$who: stands in the room in its own colours (share $s)" $?
done

# Every character the same height on the same floor: the top and bottom rows of each figure
# lie within a few pixels of the robot's (about 190 pixels for 2.0 here).
if [ -s "$WORK/empty.png" ] && [ -s "$WORK/robot.png" ]; then
  read -r top bottom <<<"$(extent "$WORK/robot.png")"
  awk -v t="$top" -v b="$bottom" 'BEGIN { exit !(b - t > 150 && b - t < 260) }'
  check "robot: a figure about 2.0 tall (rows $top to $bottom)" $?
  for who in chibi mixamo_default feet_first; do
    [ -s "$WORK/$who.png" ] || continue
    read -r t b <<<"$(extent "$WORK/$who.png")"
    awk -v t="$t" -v b="$b" -v T="$top" -v B="$bottom" \
      'function abs(x) { return x < 0 ? -x : x } BEGIN { exit !(abs(t - T) <= 12 && abs(b - B) <= 12) }'
    check "$who: 2.0 tall on the floor as the robot (rows $t to $b, robot $top to $bottom)" $?
  done
fi

if [ -s "$WORK/nobody.png" ] && [ -s "$WORK/chibi.png" ]; then
  d=$(differs "$WORK/nobody.png" "$WORK/chibi.png" "$FIGURE")
  awk -v d="$d" 'BEGIN { exit !(d < 0.02) }'
  check "an unknown character shows the default one (difference $d)" $?
  ! grep -v '^ALSA lib' "$WORK/nobody.log" | grep -qi "error\|cannot"
  check "an unknown character is no error" $?
fi

for pair in "${COLOURS[@]}"; do
  who=${pair%%:*}
  colour=${pair#*:}
  for clip in $CLIPS walk_backward; do
    [ -s "$WORK/${who}_$clip.png" ] && [ -s "$WORK/$who.png" ] || continue
    d=$(differs "$WORK/${who}_$clip.png" "$WORK/$who.png" "$FIGURE")
    ge "$d" 0.02
    check "$who's $clip differs from its stand (difference $d)" $?
    s=$(share "$WORK/${who}_$clip.png" "$FIGURE" "$colour")
    ge "$s" 0.003
    check "$who's $clip is still drawn (share $s)" $?
  done
done

# In a round, from behind: the default character's hoodie below the middle of the view; the
# test character, chosen in the settings, in its green one.
ROUND=400x320+440+380
shot round 1.0 -- --autostart
if [ -s "$WORK/round.png" ]; then
  s=$(share "$WORK/round.png" "$ROUND" "$RED")
  ge "$s" 0.01
  check "round: the default character is seen in third person (share $s)" $?
fi
printf '[choices]\ncharacter = "feet_first"\n' >"$WORK/data/settings.cfg"
shot round_feet_first 1.0 --assets="$WORK/added" -- --autostart
if [ -s "$WORK/round_feet_first.png" ]; then
  s=$(share "$WORK/round_feet_first.png" "$ROUND" "$GREEN")
  ge "$s" 0.01
  check "round: the test character is seen in third person (share $s)" $?
fi

if [ -n "${CHARACTERS_TEST_KEEP:-}" ]; then cp "$WORK"/*.png "$CHARACTERS_TEST_KEEP"/ 2>/dev/null; fi
exit $fail
