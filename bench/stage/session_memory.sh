#!/usr/bin/env bash
# Memory of one long session: tessera is opened in a real window at 540 x 960 under Xvfb (or
# headless with --headless) and driven over a pipe through every game's main screen, back to the
# start menu after each, the way a player tries everything once. After each step the resident
# size is read from /proc; the table ends with the size back on the menu after all six games and
# the peak. Pictures of a game that was left are let go, so the last line should be close to the
# first visit's, not the sum of all six.
# Usage: bench/stage/session_memory.sh [BUILD_DIR] [--headless]
set -euo pipefail
build=${1:-build}
mode=${2:-}
bin="$(cd "$build" && pwd)/tessera"
work=$(mktemp -d)
xvfb=
args=()
if [ "$mode" = "--headless" ]; then
  args+=(--headless)
else
  display=:$(( 90 + RANDOM % 100 ))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  sleep 1
fi
trap 'if [ -n "${APP_PID:-}" ]; then kill -9 "$APP_PID" 2>/dev/null || true; fi; if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

coproc APP { exec "$bin" "${args[@]}" --data-dir "$work" --script - 2> "$work/log.txt"; }
send() {
  echo "$1" >&"${APP[1]}"
  local answer
  IFS= read -r answer <&"${APP[0]}"
  case "$answer" in *'"ok":true'*) ;; *) echo "failed: $1 -> $answer" >&2; exit 1 ;; esac
}
mb() { awk -v k="$1" '$1 == k":" {printf "%.0f", $2 / 1024}' "/proc/$APP_PID/status"; }
step() {  # name, then driver commands
  local name=$1
  shift
  for c in "$@"; do send "$c"; done
  send "wait 2"
  printf "%-34s %8s\n" "$name" "$(mb VmRSS)"
}

printf "%-34s %8s\n" "after" "RSS MB"
for k in sodu_guide_9 stf_isGuide; do send "setkv $k bool false"; done
send "setkv bestScoreADDONE int 5"
step "start menu" "wait 1"
step "Sudoku 9x9 game" "sudoku-level 2 0 1"
step "  back on the menu" "menu"
step "block puzzle" "blocks-open"
step "  back on the menu" "menu"
step "hex tangram pass" "hex-pass 1 2"
step "  back on the menu" "menu"
step "star link pass" "starlink-pass 1 2"
step "  back on the menu" "menu"
step "click plus one" "plusone-open"
step "  back on the menu" "menu"
step "quick math quiz" "arithmetic-play 1" "wait 1" "tap 360 640" "wait 3"
step "24 game" "arithmetic-play 9" "wait 1" "tap 360 640" "wait 3"
step "  back on the menu (all six seen)" "menu" "wait 2"
printf "%-34s %8s\n" "peak" "$(mb VmHWM)"
send quit
wait "$APP_PID" 2>/dev/null || true
APP_PID=
