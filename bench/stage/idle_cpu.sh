#!/usr/bin/env bash
# Idle CPU in a real window at 540 x 960 under Xvfb: for each real screen (the start menu with
# its pulsing video button, every game's main screen and its pause or help over it, the level
# lists) tessera is opened in a window and driven there with --script, left to settle, then the
# CPU time of the app and of the X server is sampled from /proc over the given seconds. Prints a
# table, one line per screen, with the app's peak memory on each.
# Usage: bench/stage/idle_cpu.sh [BUILD_DIR] [SECONDS]   (TESSERA_SCREENS="menu blocks" for some)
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
# What opens each screen (driver commands; taps at the buttons' design coordinates); the run
# then stays on it. First-run guides are marked as seen, so the screen is the one a player
# returns to every day.
all_screens="menu sudoku sudoku-pause sudoku-list blocks blocks-pause hex hex-pause hex-list
  starlink starlink-pause starlink-list plusone plusone-help quiz quiz-pause t24 t24-pause"
script_for() {
  case "$1" in
    menu) echo "wait 1" ;;
    sudoku) printf '%s\nsudoku-level 2 0 1\nwait 1\n' "$guides" ;;
    sudoku-pause) printf '%s\nsudoku-level 2 0 1\nwait 1\ntap 57 1229\nwait 1\n' "$guides" ;;
    sudoku-list) printf 'wait 0.5\ntap 360 845\nwait 1\ntap 360 667\nwait 2\n' ;;
    blocks) printf 'setkv stf_isGuide bool false\nblocks-open\nwait 2\n' ;;
    blocks-pause) printf 'setkv stf_isGuide bool false\nblocks-open\nwait 2\ntap 172 1070\nwait 1\n' ;;
    hex) printf 'hex-pass 1 2\nwait 2\n' ;;
    hex-pause) printf 'hex-pass 1 2\nwait 2\ntap 60 1190\nwait 1\n' ;;
    hex-list) printf 'hex-passes 1\nwait 2\n' ;;
    starlink) printf 'starlink-pass 1 2\nwait 2\n' ;;
    starlink-pause) printf 'starlink-pass 1 2\nwait 2\ntap 64 1200\nwait 1\n' ;;
    starlink-list) printf 'starlink-passes 1\nwait 2\n' ;;
    plusone) printf 'setkv bestScoreADDONE int 5\nplusone-open\nwait 2\n' ;;
    plusone-help) printf 'setkv bestScoreADDONE int 5\nplusone-open\nwait 2\ntap 560 1210\nwait 1\n' ;;
    quiz) printf 'arithmetic-play 1\nwait 1\ntap 360 640\nwait 4\n' ;;
    quiz-pause) printf 'arithmetic-play 1\nwait 1\ntap 360 640\nwait 4\ntap 55 1225\nwait 1\n' ;;
    t24) printf 'arithmetic-play 9\nwait 1\ntap 360 640\nwait 4\n' ;;
    t24-pause) printf 'arithmetic-play 9\nwait 1\ntap 360 640\nwait 4\ntap 55 1225\nwait 1\n' ;;
    *) echo "unknown screen $1" >&2; exit 2 ;;
  esac
}
name_of() {
  case "$1" in
    menu) echo "start menu (pulsing video button)" ;;
    sudoku) echo "Sudoku 9x9 game (ticking clock)" ;;
    sudoku-pause) echo "Sudoku pause" ;;
    sudoku-list) echo "Sudoku level list" ;;
    blocks) echo "block puzzle (twinkling stars)" ;;
    blocks-pause) echo "block puzzle pause" ;;
    hex) echo "hex tangram pass" ;;
    hex-pause) echo "hex tangram pause" ;;
    hex-list) echo "hex tangram pass list" ;;
    starlink) echo "star link pass" ;;
    starlink-pause) echo "star link pause" ;;
    starlink-list) echo "star link pass list" ;;
    plusone) echo "click plus one" ;;
    plusone-help) echo "click plus one help" ;;
    quiz) echo "quick math quiz" ;;
    quiz-pause) echo "quick math quiz pause" ;;
    t24) echo "24 game" ;;
    t24-pause) echo "24 game pause" ;;
  esac
}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
# Sampling starts once the script's own waits are over and the screen had 3 s more to settle.
printf "%-36s %8s %10s %10s %9s\n" screen "app %" "X server %" "together %" "peak MB"
for screen in ${TESSERA_SCREENS:-$all_screens}; do
  data="$work/$screen"
  mkdir -p "$data"
  script_for "$screen" > "$data/script.txt"
  settle=$(awk '$1 == "wait" { t += $2 } END { printf "%d", t + 3.999 }' "$data/script.txt")
  echo "wait $((settle + seconds + 30))" >> "$data/script.txt"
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
      printf "%-36s %8.2f %10.2f %10.2f %9.0f\n", name, app, x11, app + x11, peak / 1024 }'
done
echo "(percent of one core over $seconds s per screen)"
