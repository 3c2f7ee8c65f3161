#!/usr/bin/env bash
# Regenerates every file under assets/ from the generators in this folder.
# Needs python3, ImageMagick (convert), espeak-ng and sox with ogg support,
# and the fonts-dejavu-core package. Takes a few minutes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
assets="${1:-$here/../assets}"
export PYTHONDONTWRITEBYTECODE=1
"$here/copy_fonts.sh" "$assets"
python3 "$here/make_textures.py" "$assets"
"$here/make_pictures.sh" "$assets"
"$here/make_voice.sh" "$assets"
python3 "$here/make_sfx.py" "$assets"
python3 "$here/make_music.py" "$assets"
