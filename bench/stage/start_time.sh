#!/usr/bin/env bash
# Start-up time: whole-process wall time of `tessera --headless` running one frame (launch, the
# first scene, its first drawn frame, exit), median of N runs.
# Usage: bench/stage/start_time.sh [BUILD_DIR] [RUNS]   (TESSERA_ARGS=--demo for the demo)
set -euo pipefail
build=${1:-build}
runs=${2:-15}
bin="$build/tessera"
data=$(mktemp -d)
script="$data/one_frame.txt"
echo "frames 1" > "$script"
"$bin" ${TESSERA_ARGS:-} --headless --data-dir "$data" --script "$script" > /dev/null  # warm the file cache
times=()
for _ in $(seq "$runs"); do
  t0=$(date +%s%N)
  "$bin" ${TESSERA_ARGS:-} --headless --data-dir "$data" --script "$script" > /dev/null 2>&1
  t1=$(date +%s%N)
  times+=($(( (t1 - t0) / 1000 )))
done
rm -rf "$data"
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$((runs / 2))]}
printf 'start to first frame (headless, whole process): median %d.%03d ms over %d runs (min %d.%03d, max %d.%03d)\n' \
  $((median / 1000)) $((median % 1000)) "$runs" $((sorted[0] / 1000)) $((sorted[0] % 1000)) \
  $((sorted[runs - 1] / 1000)) $((sorted[runs - 1] % 1000))
