#!/usr/bin/env bash
# Builds the fuzz harnesses with clang (libFuzzer, ASan, UBSan) in build-fuzz/ and runs each for
# FUZZ_SECONDS (default 60) from its saved corpus (fuzz/corpus/<harness>). Inputs the run finds are kept
# in build-fuzz/corpus/<harness>; a crash leaves its input in build-fuzz/artifacts/ and fails the script.
# Only the harnesses and what they link are compiled. FUZZ_BUILD_DIR may name a build that is already
# configured with the fuzz harnesses (the test script's sanitizer build); it is then reused as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
dir="${FUZZ_BUILD_DIR:-build-fuzz}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; skipped" >&2
  exit 0
fi
if ! grep -qs '^PINFALL_FUZZ:BOOL=ON' "$dir/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINFALL_FUZZ=ON >/dev/null
fi
cmake --build "$dir" -j "$(nproc)" --target fuzz_scene fuzz_input_script
mkdir -p "$dir/artifacts"
for harness in scene input_script; do
  corpus="$dir/corpus/$harness"
  mkdir -p "$corpus"
  dict=()
  if [ -f "fuzz/$harness.dict" ]; then dict=("-dict=fuzz/$harness.dict"); fi
  echo "fuzz: $harness for ${seconds} s"
  "$dir/fuzz/fuzz_$harness" "$corpus" "fuzz/corpus/$harness" "${dict[@]}" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/artifacts/$harness-" \
    2>"$dir/$harness.log" || { tail -60 "$dir/$harness.log" >&2; echo "fuzz: $harness found a fault" >&2; exit 1; }
  grep -E "^(Done|stat::number_of_executed_units|stat::new_units_added)" "$dir/$harness.log" || true
done
