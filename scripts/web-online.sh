#!/usr/bin/env bash
# Serves the web page with tessera-server: the page's folder cross-origin isolated, the online
# answers beside it and the framed ports as WebSockets, so the page in a browser is online.
#   web-online.sh DIR [PORT]   serves until stopped (PORT 0 or none: a free port), printing
#                              "http://127.0.0.1:PORT/" once it listens; the service's data is
#                              its usual folder (tessera-server --help), the framed ports free ones
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(cd "$1" && pwd)
port=${2:-0}
if [ ! -f build/build.ninja ]; then cmake --preset release >/dev/null; fi
cmake --build build -j "$(nproc)" --target tessera-server >&2
out=$(mktemp -d /tmp/tessera-web-online-XXXXXX)
mkfifo "$out/ports"
build/tessera-server --web "$dir" --http-port "$port" --rank-port 0 --param-port 0 --time-port 0 >"$out/ports" &
pid=$!
trap 'kill "$pid" 2>/dev/null; rm -rf "$out"' EXIT INT TERM
read -r line <"$out/ports"
http=$(sed -n 's/.*"http_port":\([0-9]*\).*/\1/p' <<<"$line")
echo "http://127.0.0.1:$http/"
wait "$pid"
