#!/usr/bin/env bash
# Plays into the ball-flip mode as a player would, in a window on a virtual display with real mouse
# events: the main menu's BALL FLIP button, the flip menu's ball, the level menu, and "Level 1" passed
# with the drag of its recorded solution (held on the plank before it moves) and a tap on the ball.
# Usage: tests/play/flip.sh [OUTDIR [GAME]]   (GAME: the pinfall executable, default build/pinfall;
# needs scripts/install-deps.sh --play-tools; skipped with exit 77 without them).
set -eu
for bin in Xvfb xdotool import sqlite3; do
  command -v $bin >/dev/null || { echo "missing $bin: scripts/install-deps.sh --play-tools"; exit 77; }
done
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$(mktemp -d /tmp/pinfall-flip-play.XXXXXX)}
game=${2:-$root/build/pinfall}
data=$(mktemp -d /tmp/pinfall-flip-data.XXXXXX)
actions=$(mktemp /tmp/pinfall-flip-actions.XXXXXX)
trap 'rm -rf "$data" "$actions"' EXIT

# From the stored solution: where the drag presses, where its last move ends, and the tap on the ball.
solution="$root/assets/solutions/Level-1.txt"
read -r px py mx my bx by < <(awk '
  $2 == "press" && !p { px = $3; py = $4; p = 1 }
  $2 == "move" && !r { mx = $3; my = $4 }
  $2 == "release" { r = 1 }
  $2 == "press" { bx = $3; by = $4 }
  END { print px, py, mx, my, bx, by }' "$solution")
pixel() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", 270 + x * 96, 480 - y * 96 }'; }
# A slow drag: it stays on the plank for the hold a drag needs before the plank follows.
sed -e "s/^drag-solution$/drag $(pixel "$px" "$py") $(pixel "$mx" "$my") 2.0/" \
    -e "s/^tap-ball$/click $(pixel "$bx" "$by")/" "$here/flip.actions" >"$actions"

played=0
"$here/xvfb-play.sh" "$out" "$actions" -- "$game" --scene MainMenu --data-dir "$data" || played=$?
fail=0
[ "$played" = 0 ] || { echo "FAILED: the play stopped ($played)"; fail=1; }
level=$(sqlite3 -readonly "$data/settings.db" "select value from settings where key='Level 1'" 2>/dev/null || true)
[ "$level" = 1 ] && echo "ok: Level 1 passed and saved" || { echo "FAILED: Level 1 not saved as passed"; fail=1; }
echo "screenshots in $out"
exit $fail
