#!/usr/bin/env bash
# Idle CPU in a real window at 540 x 960 under Xvfb: for each real screen (the start menu with
# its pulsing video button, the Sudoku 9x9 game with its ticking clock, the Sudoku level list,
# the game's pause dialog) tessera is opened in a window and driven there with --script, left
# to settle, then the CPU time of the app and of the X server is sampled from /proc over the
# given seconds. Prints one line per screen, then the app's peak memory on each.
# Usage: bench/stage/idle_cpu.sh [BUILD_DIR] [SECONDS]      (TESSERA_SCREENS="menu game" for some)
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
bin="$(cd "$build" && pwd)/tessera"
work=$(mktemp -d)
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
app=
trap 'if [ -n "$app" ]; then kill -9 $app 2>/dev/null || true; fi; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

guides='setkv sodu_guide_9 bool true
setkv Shudu_Tip_0 int 1
setkv Shudu_Tip_1 int 1
setkv Shudu_Tip_2 int 1
setkv Shudu_Tip_3 int 1
setkv Shudu_Tip_4 int 1'
# What opens each screen (driver commands); the run then stays on it.
script_for() {
  case "$1" in
    menu) echo "wait 1" ;;
    game) printf '%s\nsudoku-level 2 0 1\nwait 1\n' "$guides" ;;
    list) printf 'wait 0.5\ntap 360 845\nwait 1\ntap 360 667\nwait 2\n' ;;
    pause) printf '%s\nsudoku-level 2 0 1\nwait 1\ntap 57 1229\nwait 1\n' "$guides" ;;
  esac
}
name_of() {
  case "$1" in
    menu) echo "start menu (pulsing video button)" ;;
    game) echo "Sudoku 9x9 game (ticking clock)" ;;
    list) echo "Sudoku level list" ;;
    pause) echo "pause dialog" ;;
  esac
}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
settle=4
for screen in ${TESSERA_SCREENS:-menu game list pause}; do
  data="$work/$screen"
  mkdir -p "$data"
  { script_for "$screen"; echo "wait $((settle + seconds + 30))"; } > "$data/script.txt"
  DISPLAY=$display TESSERA_LOG=debug "$bin" --data-dir "$data" --script "$data/script.txt" \
    > /dev/null 2> "$data/log.txt" &
  app=$!
  sleep "$settle"
  a=$(ticks "$app")
  x=$(ticks "$xvfb")
  sleep "$seconds"
  b=$(ticks "$app")
  y=$(ticks "$xvfb")
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$app/status")
  kill -9 "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=
  awk -v a="$a" -v b="$b" -v x="$x" -v y="$y" -v hz="$hz" -v s="$seconds" -v name="$(name_of "$screen")" \
    -v peak="$peak" 'BEGIN {
      app = (b - a) * 100 / (hz * s); x11 = (y - x) * 100 / (hz * s)
      printf "%-36s app %5.2f %%  X server %5.2f %%  together %5.2f %% of one core over %d s; peak memory %.0f MB\n",
        name, app, x11, app + x11, s, peak / 1024 }'
done
