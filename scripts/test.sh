#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, then runs every test: once in a normal build, then
# the Debian package made from that build, installed and played, then once more built by clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, with a short run of each fuzz harness from that build. Level 1 is also played in a window on a
# virtual display in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --play-tools
export PINFALL_WINDOW_TEST=required
./scripts/build.sh
(cd build && ctest --output-on-failure -j "$(nproc)")
./scripts/package.sh
tests/package/installed-game.sh build/package/pinfall_*.deb
# One clang build serves the sanitizer tests and the fuzz harnesses (a second build would double the
# longest step on a small machine). Line tables are enough for the sanitizers' reports.
if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang' build-asan/CMakeCache.txt; then
  rm -rf build-asan  # configured by another compiler before
fi
BUILD_DIR=build-asan BUILD_TYPE=RelWithDebInfo CC=clang CXX=clang++ ./scripts/build.sh \
  -DPINFALL_SANITIZE=ON -DPINFALL_FUZZ=ON -DPINFALL_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$(nproc)")
FUZZ_BUILD_DIR=build-asan FUZZ_SECONDS="${FUZZ_SECONDS:-60}" ./scripts/fuzz.sh
