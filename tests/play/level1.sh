#!/usr/bin/env bash
# Plays level 1 as a player would, in a window on a virtual display with real mouse events: loading,
# menu, level selection, level 1 won with the pull of its recorded solution, the win panel, level 2 open,
# and quitting from the main menu (after its question).
# Usage: tests/play/level1.sh [OUTDIR [GAME]]   (GAME: the pinfall executable, default build/pinfall;
# needs scripts/install-deps.sh --play-tools). Without those tools it is skipped (exit 77), unless
# PINFALL_WINDOW_TEST=required.
set -eu
for bin in Xvfb xdotool import sqlite3; do
  if ! command -v $bin >/dev/null; then
    echo "missing $bin: scripts/install-deps.sh --play-tools"
    [ "${PINFALL_WINDOW_TEST:-}" = required ] && exit 1
    exit 77
  fi
done
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$(mktemp -d /tmp/pinfall-play.XXXXXX)}
game=${2:-$root/build/pinfall}
data=$(mktemp -d /tmp/pinfall-play-data.XXXXXX)
actions=$(mktemp /tmp/pinfall-play-actions.XXXXXX)
trap 'rm -rf "$data" "$actions"' EXIT

# The first shot of the stored solution, from world units to pixels of the 540x960 window (96 px a unit,
# the world's origin in the middle).
read -r x y dx dy s < <(awk '$2 == "shot" { print $3, $4, $5, $6, ($7 == "" ? 0.3 : $7); exit }' "$root/assets/solutions/1.txt")
drag=$(awk -v x="$x" -v y="$y" -v dx="$dx" -v dy="$dy" -v s="$s" \
  'BEGIN { printf "drag %d %d %d %d %s", 270 + x * 96, 480 - y * 96, 270 + (x + dx) * 96, 480 - (y + dy) * 96, s }')
sed "s/^drag-solution$/$drag/" "$here/level1.actions" >"$actions"

played=0
"$here/xvfb-play.sh" "$out" "$actions" -- "$game" --data-dir "$data" || played=$?

fail=0
[ "$played" = 0 ] || { echo "FAILED: the play stopped ($played)"; fail=1; }
check() { if grep -qx "$1" "$out/game.log"; then echo "ok: $2"; else echo "FAILED: $2 (no \"$1\" in $out/game.log)"; fail=1; fi; }
check "Stars- 3" "level 1 cleared with all three balls"
check "YouWin!" "the win panel came up"
# Leaks are left to the headless suites: the window's system libraries keep a little at exit.
if grep -q "ERROR: AddressSanitizer\|runtime error:" "$out/game.log"; then echo "FAILED: the sanitizers found a fault"; fail=1; fi
passed=$(sqlite3 -readonly "$data/settings.db" "select value from settings where key='1'" 2>/dev/null || true)
if [ "$passed" = 1 ]; then echo "ok: level 1 recorded as passed, so level 2 is open"; else echo "FAILED: level 1 not recorded"; fail=1; fi
for shot in 01-loading 02-menu 03-level-selection 04-level-1 06-won 07-level-2-open 08-main-menu; do
  [ -s "$out/$shot.png" ] || { echo "FAILED: no screenshot $shot"; fail=1; }
done
echo "screenshots: $out"
exit $fail
