#!/usr/bin/env bash
# Speaks the announcer lines with espeak-ng and polishes them with sox:
# band-limited, EQ'd for presence, compressed, a short room reverb, then
# normalised and encoded as mono ogg, with its caption (the words it speaks) in a text
# file of the same name beside it. One folder per voice category under ASSETS/audio/voice;
# every clip in a folder is a variant of that line.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../assets}/audio/voice"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# A private copy of espeak-ng's data with one extra voice variant: a lower
# base and a much wider pitch swing than the stock male voices, slightly
# larger formants for a bigger voice, and longer stressed syllables. That
# turns the flat reading voice into an excited announcer.
data="$(espeak-ng --version | sed -n 's/.*Data at: //p')"
cp -r "$data" "$tmp/espeak-ng-data"
cat > "$tmp/espeak-ng-data/voices/!v/announcer_hype" <<'VOICE'
language variant
name announcer_hype
gender male

pitch 72 158
formant 0 100 100 100
formant 1  92 100 100
formant 2  94 100 100
formant 3  94 100 100
formant 4  95 100 100
formant 5  95 100 100
consonants 110
stressAdd 20 20 20 20 0 0 0 10
VOICE

# category|file stem|pitch|speed|text
lines=(
  "round_start|here_we_go|46|165|Here we go!"
  "round_start|lets_go|50|160|Let's go!"
  "round_start|game_on|43|155|Game on!"
  "round_start|heads_up|48|165|Heads up!"
  "near_miss|close_one|52|170|Close one!"
  "near_miss|too_close|48|165|Too close!"
  "near_miss|nice_dodge|50|165|Nice dodge!"
  "near_miss|whoa|58|150|Whoa! That was close!"
  "hit|youre_out|40|155|You're out!"
  "hit|got_you|44|160|Got you!"
  "hit|game_over|36|140|Game over!"
  "level_clear|level_clear|48|150|Level clear!"
  "level_clear|well_done|46|150|Well done!"
  "level_clear|level_complete|50|155|Brilliant! Level complete!"
)

for entry in "${lines[@]}"; do
  IFS='|' read -r category stem pitch speed text <<<"$entry"
  mkdir -p "$out/$category"
  espeak-ng --path="$tmp" -v en-us+announcer_hype -p "$pitch" -s "$speed" -a 180 \
    -w "$tmp/raw.wav" "$text"
  # espeak starts and ends on silence; trim it, then fade 5 ms so no clicks
  sox -R "$tmp/raw.wav" -r 44100 "$tmp/trim.wav" \
    silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
  sox -R -G "$tmp/trim.wav" "$tmp/clean.wav" \
    highpass 110 lowpass 7500 equalizer 200 1q 2 equalizer 2800 1.2q 5 \
    compand 0.004,0.12 6:-54,-90,-36,-20,-12,-8,0,-4 -3 -90 0.02 \
    fade t 0.005 0 0.03 pad 0.02 0.3 \
    reverb 22 40 35 100 10 0 \
    gain -n -1.5
  sox -R "$tmp/clean.wav" -c 1 -C 4 "$out/$category/$stem.ogg"
  # The caption beside the clip: the words it speaks.
  printf '%s\n' "$text" >"$out/$category/$stem.txt"
done
echo "wrote ${#lines[@]} voice lines into $out"
