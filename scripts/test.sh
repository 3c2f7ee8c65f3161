#!/usr/bin/env bash
# Builds the game and runs every test (headless ones and the display tests under Xvfb), then
# the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, then a short hunt
# of every file reader's fuzzer. Arguments go to both ctest runs (e.g. -R Signal).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
counts=$(mktemp)
trap 'rm -f "$counts"' EXIT

# counted CMD...: runs CMD and keeps its closing count, so that the whole run ends on one line
# adding up every pass (each run stops the script on a failure).
counted() {
  local log status=0
  log=$(mktemp)
  "$@" | tee "$log" || status=$?
  grep -E '^[0-9]+% tests passed|^fuzz: [0-9]+ passed' "$log" >>"$counts" || true
  rm -f "$log"
  return "$status"
}

# Warnings fail CI's builds, never a player's (scripts/build.sh leaves them warnings).
bash scripts/build.sh build -DDODGEROOM_WERROR=ON
(
  cd build
  counted ctest --output-on-failure -j "$(nproc)" -LE display "$@"
  # One game at a time: the display tests drive a real window by its timings, and two games
  # at once on a small machine make those timings miss.
  counted ctest --output-on-failure -j 1 -L display "$@"
)

# The sanitizer run leaves the long soaks (label "soak") and the install tests to the run above.
# Leaks of libraries we do not own are listed, each with its reason, in tests/sanitizer/lsan.supp.
bash scripts/build.sh build-asan -DDODGEROOM_SANITIZE=ON -DDODGEROOM_WERROR=ON
(
  cd build-asan
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  counted ctest --output-on-failure -j "$(nproc)" -LE "soak|install|display" "$@"
  # One at a time, as above; the browser's page (label "web") is the same in both builds.
  counted ctest --output-on-failure -j 1 -L display -LE web "$@"
  # Once more with a display present, as on a desktop: SDL then loads more of the system
  # (libdbus), and the sanitizer must find nothing of ours there either.
  . "$root/tests/display/xvfb.sh"
  start_xvfb
  counted ctest --output-on-failure -j "$(nproc)" -LE "soak|install|display|web" "$@"
)

# A short hunt of every file reader's fuzzer (README "Fuzzing").
counted bash scripts/fuzz.sh 20

awk '/tests passed/ { n += $NF } /^fuzz: / { n += $2 } END { printf "all: %d passed, 0 failed\n", n }' "$counts"
