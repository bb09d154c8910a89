#!/bin/sh
# A contact sheet of every 10th slingshot level (10, 20, … 250), from headless screenshots a second in,
# for looking the level list over: docs/levels-every-10th.png. Needs ImageMagick's montage.
set -eu
build=${1:-build}
out=${2:-docs/levels-every-10th.png}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for n in $(seq 10 10 250); do
    "$build/pinfall" --headless --scene "$n" --frames 60 --screenshot "$dir/$n.png@0.9" >/dev/null 2>&1 &
done
wait
files=""
for n in $(seq 10 10 250); do files="$files $dir/$n.png"; done
# shellcheck disable=SC2086
montage $files -tile 9x3 -geometry 180x320+2+2 "$out"
echo "wrote $out"
