#!/usr/bin/env bash
# Installs what is missing, then configures and builds the game in build/ (or $BUILD_DIR), as Release
# unless $BUILD_TYPE says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
dir="${BUILD_DIR:-build}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
