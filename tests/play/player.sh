#!/usr/bin/env bash
# Plays the game as a new player would, in a real window on a virtual display with real clicks: the first
# start with its guide, two losses and the hint, the settings panel switching music off (still off when
# the game is started again), stars on the tiles after wins, a page jump and the mouse wheel, a locked
# tile, the question before an erase and before quitting, and the back key closing an ad card. Screenshots of
# every step go to OUTDIR.
# Usage: tests/play/player.sh [OUTDIR]   (needs Xvfb, xdotool and ImageMagick; the game built in build/)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$(mktemp -d /tmp/pinfall-player.XXXXXX)}
data=$(mktemp -d /tmp/pinfall-player-data.XXXXXX)
mkdir -p "$out"

"$here/xvfb-play.sh" "$out" "$here/player.actions" -- "$root/build/pinfall" --data-dir "$data"
cp "$out/game.log" "$out/game-1.log"
"$here/xvfb-play.sh" "$out" "$here/player-again.actions" -- "$root/build/pinfall" --data-dir "$data"
cp "$out/game.log" "$out/game-2.log"
# A third run, with an ad card on the screen (fill at once): the back key only closes the card.
addata=$(mktemp -d /tmp/pinfall-player-ads.XXXXXX)
echo '{"interstitialGraceSeconds": 0, "interstitialAfterSavedKey": "", "interstitialSpacingSeconds": 0}' >"$addata/ads.json"
"$here/xvfb-play.sh" "$out" "$here/player-ad.actions" -- "$root/build/pinfall" --scene 1 --data-dir "$addata"
cp "$out/game.log" "$out/game-3.log"

fail=0
saved() {
  python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); r=c.execute('select value from settings where key=?',(sys.argv[2],)).fetchone(); print(r[0] if r else 0)" "$data/settings.db" "$1"
}
expect() { # KEY VALUE WHAT
  v=$(saved "$1")
  if [ "$v" = "$2" ]; then echo "ok: $3"; else echo "FAILED: $3 (\"$1\" is $v, not $2)"; fail=1; fi
}
count() { grep -cx "$1" "$out/game-1.log" || true; }
[ "$(count GameOver)" -ge 2 ] && echo "ok: level 1 lost twice" || { echo "FAILED: two losses (GameOver $(count GameOver) times)"; fail=1; }
[ "$(count 'YouWin!')" -ge 3 ] && echo "ok: levels 1-3 won" || { echo "FAILED: three wins (YouWin! $(count 'YouWin!') times)"; fail=1; }
expect "Hint 1" 1 "the hint of level 1 was used and is remembered"
expect "Losses 1" 0 "the win ended level 1's run of losses"
expect MusicOff 1 "music switched off and kept"
for level in 1 2 3; do
  expect "$level" 1 "level $level passed"
  b=$(saved "Best $level")
  if [ "$b" -ge 1 ] && [ "$b" -le 3 ]; then echo "ok: level $level keeps its best stars ($b)"; else echo "FAILED: best stars of level $level ($b)"; fail=1; fi
done
expect "Best 1" 3 "the cancelled erase kept the stars"
for shot in 01-loading 02-first-menu 03-settings 04-music-off 05-level-list 06-guide-finger 07-guide-path 08-lost \
            09-hint-offered 10-hint 11-last-pin 12-won 13-won-3 14-stars-on-tiles 15-page-jump 16-wheel 17-locked-tap \
            18-erase-question 19-erase-cancelled 20-quit-question 21-menu-again 22-music-still-off 23-level-list-again \
            24-ad-card 25-ad-closed-still-level-1; do
  [ -s "$out/$shot.png" ] || { echo "FAILED: no screenshot $shot"; fail=1; }
done
# The card is a white rectangle in the middle of the screen; the level behind it is sky.
pixel() { convert "$out/$1.png" -format '%[pixel:p{270,420}]' info:; }
if [ "$(pixel 24-ad-card)" = "srgb(255,255,255)" ] && [ "$(pixel 25-ad-closed-still-level-1)" != "srgb(255,255,255)" ]; then
  echo "ok: the back key closed the ad card"
else
  echo "FAILED: the ad card ($(pixel 24-ad-card), then $(pixel 25-ad-closed-still-level-1))"; fail=1
fi
rm -rf "$data" "$addata"
echo "screenshots: $out"
exit $fail
