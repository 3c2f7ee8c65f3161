#!/usr/bin/env bash
# Copies the DejaVu fonts the game draws its texts with, and their licence,
# from the system's fonts-dejavu-core package into ASSETS/fonts.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../assets}/fonts"
src=/usr/share/fonts/truetype/dejavu
mkdir -p "$out"
cp "$src/DejaVuSans.ttf" "$src/DejaVuSans-Bold.ttf" "$out/"
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/LICENSE-DejaVu.txt"
echo "wrote $out/DejaVuSans.ttf $out/DejaVuSans-Bold.ttf $out/LICENSE-DejaVu.txt"
