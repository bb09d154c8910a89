#!/usr/bin/env bash
# Plays level 1 as a player would, in a window on a virtual display: loading, menu, level selection,
# level 1 won with its recorded shot, the win panel, level 2 open, and quitting from the main menu (after
# its question).
# Usage: tests/play/level1.sh [OUTDIR]   (needs Xvfb, xdotool and ImageMagick; the game built in build/)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$(mktemp -d /tmp/pinfall-play.XXXXXX)}
data=$(mktemp -d /tmp/pinfall-play-data.XXXXXX)
player=${XVFB_PLAY:-$here/xvfb-play.sh}

"$player" "$out" "$here/level1.actions" -- "$root/build/pinfall" --data-dir "$data"

fail=0
check() { if grep -qx "$1" "$out/game.log"; then echo "ok: $2"; else echo "FAILED: $2 (no \"$1\" in $out/game.log)"; fail=1; fi; }
check "Stars- 3" "level 1 cleared with all three balls"
check "YouWin!" "the win panel came up"
passed=$(python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); r=c.execute(\"select value from settings where key='1'\").fetchone(); print(r[0] if r else 0)" "$data/settings.db")
if [ "$passed" = 1 ]; then echo "ok: level 1 recorded as passed, so level 2 is open"; else echo "FAILED: level 1 not recorded"; fail=1; fi
for shot in 01-loading 02-menu 03-level-selection 04-level-1 06-won 07-level-2-open 08-main-menu; do
  [ -s "$out/$shot.png" ] || { echo "FAILED: no screenshot $shot"; fail=1; }
done
rm -rf "$data"
echo "screenshots: $out"
exit $fail
