#!/usr/bin/env bash
# Installs the Debian package into an empty folder and plays level 1 with the installed game and the
# solution it ships: the game must find its own assets, keep the player's data in the per-user data
# folder and win. The package's dependencies must be installable from the archive.
# Usage: tests/package/installed-game.sh build/package/pinfall_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

apt-get install --simulate -q "$deb" >"$root/apt.txt" 2>&1 || { cat "$root/apt.txt" >&2; fail "the package's dependencies cannot be installed"; }
dpkg-deb -f "$deb" Depends | grep -q 'fonts-dejavu-core' || fail "the package does not depend on fonts-dejavu-core"

dpkg-deb -x "$deb" "$root/fs"
game="$root/fs/usr/games/pinfall"
assets="$root/fs/usr/share/pinfall"
version=$(dpkg-deb -f "$deb" Version)
[ "$("$game" --version)" = "pinfall $version" ] || fail "pinfall --version says \"$("$game" --version)\", the package is $version"
"$game" --help | grep -q -- "--assets TEXT=$assets\$" || fail "the installed game does not read its assets from $assets"

cd "$root"
mkdir home
HOME="$root/home" XDG_DATA_HOME="$root/data" "$game" --headless --scene 1 --seconds 10 \
  --input "$assets/solutions/1.txt" >"$root/out.txt" 2>"$root/err.txt" || { cat "$root/err.txt" >&2; fail "the installed game stopped with an error"; }
grep -qx 'YouWin!' "$root/out.txt" || { tail -20 "$root/out.txt" >&2; fail "level 1 was not won with its solution"; }
[ -f "$root/data/pinfall/settings.db" ] || fail "no saved settings in \$XDG_DATA_HOME/pinfall"
[ ! -e "$root/home/.local" ] || fail "the game wrote to ~/.local although XDG_DATA_HOME was set"
echo "installed game: version $version, level 1 won, data in \$XDG_DATA_HOME/pinfall"
