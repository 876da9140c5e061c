#!/usr/bin/env bash
# Idle CPU in a window: starts Xvfb, opens tessera (by default the demo: nothing moving, one
# label changing once a second; TESSERA_ARGS=" " for the start menu), waits for it to settle, then samples utime+stime from
# /proc/<pid>/stat over 10 seconds. Also prints the first-frame time the app logged.
# Usage: bench/stage/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
bin="$(cd "$build" && pwd)/tessera"
data=$(mktemp -d)
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$data"' EXIT
sleep 1
DISPLAY=$display TESSERA_LOG=debug "$bin" ${TESSERA_ARGS:---demo} --data-dir "$data" 2> "$data/log.txt" &
app=$!
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
a=$(ticks "$app")
sleep "$seconds"
b=$(ticks "$app")
awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle CPU in a window: %.2f %% of one core over %d s\n", (b - a) * 100 / (hz * s), s }'
grep -o 'first frame after [0-9.]* ms' "$data/log.txt" | head -1 | sed 's/^/window: /' || true
