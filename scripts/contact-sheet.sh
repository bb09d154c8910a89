#!/bin/sh
# A contact sheet of every 10th slingshot level (10, 20, … 250), from headless screenshots a moment in,
# each labelled with its level, for looking the level list over: docs/levels-every-10th.png.
# Each run keeps its saved settings in a folder of its own, so the player's progress is never touched.
# Needs ImageMagick's montage (./scripts/install-deps.sh --play-tools brings it).
set -eu
build=${1:-build}
out=${2:-docs/levels-every-10th.png}
command -v montage >/dev/null || { echo "montage not found: run ./scripts/install-deps.sh --play-tools" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for n in $(seq 10 10 250); do
    "$build/pinfall" --headless --no-ads --data-dir "$dir/data-$n" --scene "$n" --frames 90 \
        --screenshot "$dir/$n.png@1.4" >/dev/null 2>&1 &
done
wait
set --
for n in $(seq 10 10 250); do set -- "$@" -label "$n" "$dir/$n.png"; done
montage "$@" -tile 9x3 -geometry 180x320+3+3 -pointsize 16 -background '#20242a' -fill white \
    -depth 8 -colors 256 "PNG8:$out"  # a palette keeps the picture in the repo small
echo "wrote $out"
