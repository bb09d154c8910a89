#!/usr/bin/env bash
# Plays every level that has a recorded solution with this worktree's build and with another revision's
# (default: main), over this worktree's assets, and compares what the two print frame by frame (log lines
# and a bit-exact hash of every object's pose, see bench/replay_trace.cpp). Any difference means an
# engine change altered a game's outcome. Exit status 0: identical.
#   scripts/replay-diff.sh [REVISION] [SCENE...]
# Environment: BUILD_DIR (this worktree's build, default build), JOBS (default 12), KEEP (leave the
# other revision's build in place for the next run).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rev="${1:-main}"
shift || true
build="${BUILD_DIR:-build}"
jobs="${JOBS:-12}"
sha=$(git rev-parse "$rev")
base="${TMPDIR:-/tmp}/pinfall-replay-$sha"

cmake --build "$build" --target replay_trace -j "$jobs" >/dev/null
if [[ ! -x "$base/build/bench/replay_trace" ]]; then
    rm -rf "$base"
    mkdir -p "$base/src"
    git archive "$sha" | tar -x -C "$base/src"
    # The tracer itself is this worktree's, so both sides print the same way.
    cp bench/replay_trace.cpp "$base/src/bench/"
    cmake -S "$base/src" -B "$base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$base/build" --target replay_trace -j "$jobs" >/dev/null
fi

if [[ $# -gt 0 ]]; then
    scenes=("$@")
else
    scenes=()
    for f in assets/solutions/*.txt; do
        s=$(basename "$f" .txt)
        scenes+=("${s//-/ }")
    done
fi

out=$(mktemp -d)
trap 'rm -rf "$out"; [[ -n "${KEEP:-}" ]] || rm -rf "$base"' EXIT
trace() { # BINARY FOLDER: one file of lines per scene
    mkdir -p "$2"
    printf '%s\0' "${scenes[@]}" |
        xargs -0 -P "$jobs" -I{} sh -c 'f=$(printf %s "$3" | tr " " -); "$1" "$2" "$3" >"$4/$f.txt" 2>&1' \
            sh "$1" "$root/assets" {} "$2" || true
}
trace "$base/build/bench/replay_trace" "$out/base" &
trace "$build/bench/replay_trace" "$out/this"
wait
bad=0
for f in "$out/base"/*.txt; do
    name=$(basename "$f")
    if ! cmp -s "$f" "$out/this/$name"; then
        bad=$((bad + 1))
        echo "${name%.txt}: differs"
        diff "$f" "$out/this/$name" | head -6 | sed 's/^/    /'
    fi
done
echo "${#scenes[@]} scenes, $bad differ"
[[ $bad -eq 0 ]]
