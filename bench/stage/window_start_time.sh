#!/usr/bin/env bash
# Start-up time in a window: from the moment the process is started to the first frame on
# screen (the app logs the wall time when its first frame has been shown), median of N runs
# under Xvfb. Usage: bench/stage/window_start_time.sh [BUILD_DIR] [RUNS]   (TESSERA_ARGS=--demo)
set -euo pipefail
build=${1:-build}
runs=${2:-9}
bin="$(cd "$build" && pwd)/tessera"
data=$(mktemp -d)
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$data"' EXIT
sleep 1
times=()
for i in $(seq "$runs"); do
  t0=$(date +%s%3N)
  DISPLAY=$display TESSERA_LOG=debug "$bin" ${TESSERA_ARGS:-} --data-dir "$data" 2> "$data/log.txt" &
  app=$!
  for _ in $(seq 50); do grep -q 'first frame after' "$data/log.txt" 2>/dev/null && break; sleep 0.1; done
  kill -9 "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  at=$(sed -n 's/.*at \([0-9]*\) ms since 1970.*/\1/p' "$data/log.txt" | head -1)
  [ -n "$at" ] && times+=($(( at - t0 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
n=${#sorted[@]}
echo "start to first frame in a window: median ${sorted[$((n / 2))]} ms over $n runs (min ${sorted[0]}, max ${sorted[$((n - 1))]})"
