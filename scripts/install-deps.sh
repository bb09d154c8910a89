#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its tools need. Nothing else is downloaded.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core
)
play_tools=${WITH_XVFB:-0}
for arg in "$@"; do
  case "$arg" in
    --play-tools) play_tools=1 ;;
    # Making and checking the Debian package (scripts/package.sh).
    --package-tools) packages+=(file lintian appstream desktop-file-utils) ;;
    *) echo "usage: $0 [--play-tools] [--package-tools]" >&2; exit 2 ;;
  esac
done
if [ "$play_tools" = 1 ]; then
  packages+=(xvfb xdotool x11-apps imagemagick sqlite3)
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
