#!/usr/bin/env bash
# Configures and builds the game (Release with debug info): into build/, or into the folder
# given first, with any further CMake settings after it, e.g.
#   bash scripts/build.sh build-asan -DDODGEROOM_SANITIZE=ON
# Warnings stay warnings unless -DDODGEROOM_WERROR=ON comes after (as scripts/test.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir="${1:-build}"
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDODGEROOM_WERROR=OFF "$@" >/dev/null
cmake --build "$dir"
