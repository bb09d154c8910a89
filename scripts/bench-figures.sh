#!/usr/bin/env bash
# Runs the real-level and store benchmarks five times each and prints every figure they report (the
# user counters shots_per_s, allocs_per_frame, frame_ms, first_frame_ms, scene_prepare_ms, selection_frame_ms,
# write_p99_ms, physics_ratio, fresh_start_ms) as the minimum and the median of the runs, read from
# --benchmark_format=json. Figures where less is better take the minimum as the best run; shots_per_s
# takes the maximum.
#   scripts/bench-figures.sh [BENCHMARK_FILTER]
# Environment: BUILD_DIR (default build), REPS (default 5). Pin it away from other work, e.g.
# taskset -c 0-12 scripts/bench-figures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
reps="${REPS:-5}"
filter="${1:-.}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for b in real_levels_bench store_bench; do
    "$build/bench/$b" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
        --benchmark_format=json >"$out/$b.json" 2>/dev/null || true
done
python3 - "$out"/*.json <<'EOF'
import json, statistics, sys
figures = ["shots_per_s", "allocs_per_frame", "frame_ms", "first_frame_ms", "scene_prepare_ms", "selection_frame_ms",
           "write_p99_ms", "physics_ratio", "fresh_start_ms"]
runs = {}
for path in sys.argv[1:]:
    try:
        data = json.load(open(path))
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "iteration":
            continue
        for f in figures:
            if f in b:
                runs.setdefault((b["run_name"], f), []).append(b[f])
for (name, f), v in runs.items():
    best = max(v) if f == "shots_per_s" else min(v)
    print(f"{name:48s} {f:20s} best {best:10.4g}  median {statistics.median(v):10.4g}  ({len(v)} runs)")
EOF
