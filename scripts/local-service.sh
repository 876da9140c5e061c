#!/usr/bin/env bash
# Starts the local ranking service beside the game, or stops it again.
#   local-service.sh start [tessera options]   prints the service's process id, exit 0 when started
#   local-service.sh stop PID
# It starts only when the game's settings keep the built-in local server (no "ranking_server"
# or "ranking_port" of their own), nothing listens on 127.0.0.1:6600 yet, and the game runs in a
# window (headless runs are tests and scripts, which bring their own servers).
set -uo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "stop" ]; then
  [ -n "${2:-}" ] && kill "$2" 2>/dev/null
  exit 0
fi
shift

settings=""
data="${XDG_DATA_HOME:-$HOME/.local/share}/tessera"
while [ $# -gt 0 ]; do
  case "$1" in
    --headless|--demo) exit 1 ;;
    --settings) settings=${2:-}; shift ;;
    --data-dir) data=${2:-}; shift ;;
  esac
  shift
done
[ -z "$settings" ] && settings="$data/settings.json"
if [ -f "$settings" ] && grep -Eq '"ranking_(server|port)"' "$settings"; then exit 1; fi
if (exec 3<>/dev/tcp/127.0.0.1/6600) 2>/dev/null; then exit 1; fi  # something already serves it
[ -x build/tessera-server ] || exit 1

log="${XDG_STATE_HOME:-$HOME/.local/state}/tessera"
mkdir -p "$log"
build/tessera-server >"$log/server.log" 2>&1 &
echo $!
