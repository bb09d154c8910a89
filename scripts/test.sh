#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, then runs every test: once in a normal build, then
# the Debian package made from that build, installed and played, a short run of each fuzz harness (clang),
# and once under AddressSanitizer and UndefinedBehaviorSanitizer. Level 1 is also played in a window on a
# virtual display in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --play-tools
export PINFALL_WINDOW_TEST=required
./scripts/build.sh
(cd build && ctest --output-on-failure -j "$(nproc)")
./scripts/package.sh
tests/package/installed-game.sh build/package/pinfall_*.deb
FUZZ_SECONDS="${FUZZ_SECONDS:-60}" ./scripts/fuzz.sh
BUILD_DIR=build-asan BUILD_TYPE=RelWithDebInfo ./scripts/build.sh -DPINFALL_SANITIZE=ON -DPINFALL_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$(nproc)")
