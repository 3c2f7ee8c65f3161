#!/usr/bin/env bash
# The mix keeps headroom: a round with the theme on, played into SDL's disk audio driver
# from the throw to the hit and its voice line, never reaches full scale.
set -u
GAME=${1:?usage: sound_headroom_test.sh path/to/dodgeroom}
. "$(dirname "$0")/drive.sh"

# Below this share of full scale at the loudest sample (about -0.9 dBFS).
CEILING=0.9
was_hit() { grep -q '^Player hit!' "$WORK/stdout"; }

mkdir -p "$DATA"
printf '[choices]\nmusic = 1\n' >"$DATA/settings.cfg"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/mix.raw"
start_game --autostart
poll 30 has_window
require "the game opens its window and plays a round" $?
poll 40 was_hit
require "the round ends with a hit" $?
sleep 3  # the hit's effects and voice line
stop_game
[ -s "$WORK/mix.raw" ]
require "the mix was written to the disk driver's file" $?

# Signed 16-bit samples, as the mixer opens the device.
peak=$(od -An -v -t d2 -w2 "$WORK/mix.raw" |
  awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { printf "%.4f", m / 32768 }')
echo "peak: $peak of full scale over $(($(stat -c %s "$WORK/mix.raw") / 176400)) s"
ge "$peak" 0.01
check "the round is heard at all (peak $peak)" $?
lt "$peak" "$CEILING"
check "the loudest moment stays below $CEILING of full scale (peak $peak)" $?
exit "$fail"
