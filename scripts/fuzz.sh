#!/usr/bin/env bash
# Fuzzes every reader of a file: builds the libFuzzer targets (tests/fuzz/NAME_fuzz.cpp) with
# clang into build-fuzz/ and runs each for SECONDS (20 unless given), starting from its
# committed corpus (tests/fuzz/corpus/NAME/). New inputs it finds go to build-fuzz/found/NAME/;
# a crash leaves its input there as crash-* and fails the run.
#
#   bash scripts/fuzz.sh                  # 20 s for each target (what scripts/test.sh runs)
#   bash scripts/fuzz.sh 3600             # an hour each
#   bash scripts/fuzz.sh 600 records      # ten minutes for one target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/*_fuzz.cpp; do
    name="$(basename "$src" .cpp)"
    targets+=("${name%_fuzz}")
  done
fi
jobs="$(nproc)"
[ "$jobs" -gt 4 ] && jobs=4

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDODGEROOM_FUZZ=ON >/dev/null
# Quiet when it builds; the whole log when it does not, so a failed build is never silent.
log="$build/fuzz-build.log"
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzzer}" >"$log" 2>&1 ||
  { cat "$log" >&2; echo "fuzz.sh: the fuzz targets do not build" >&2; exit 1; }

for target in "${targets[@]}"; do
  found="$build/found/$target"
  mkdir -p "$found"
  echo "fuzzing $target for ${seconds}s"
  if ! "$build/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=4096 -artifact_prefix="$found/" "$found" "tests/fuzz/corpus/$target" \
      > "$build/$target.log" 2>&1; then
    tail -n 40 "$build/$target.log" >&2
    echo "the $target fuzzer broke; its input is in $found/" >&2
    exit 1
  fi
  grep -E '^Done|^#[0-9]+.*DONE' "$build/$target.log" | tail -n 1
done
echo "fuzz: ${#targets[@]} passed, 0 failed"
