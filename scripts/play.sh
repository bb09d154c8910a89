#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, then plays the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/pinfall "$@"
