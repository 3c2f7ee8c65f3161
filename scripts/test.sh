#!/usr/bin/env bash
# Builds the game and runs every test (headless ones and the display tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)" "$@"

# A short hunt of every file reader's fuzzer (README "Fuzzing").
cd ..
bash scripts/fuzz.sh 20
