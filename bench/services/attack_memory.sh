#!/usr/bin/env bash
# tessera-server's memory under connection attacks and a 1 GiB download (attack_memory.py says
# what is sent). Everything on 127.0.0.1; the server is stopped at the end.
#   bench/services/attack_memory.sh [BUILD_DIR] [COUNT]
set -euo pipefail
build=${1:-build}
count=${2:-500}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/data/content"
truncate -s 1G "$work/data/content/big.zip"
"$build/tessera-server" --data-dir "$work/data" --rank-port 0 --param-port 0 --time-port 0 --http-port 0 \
  --max-connections 4000 --http-max-connections 4000 --max-per-address 4000 > "$work/server.out" 2>/dev/null &
pid=$!
for _ in $(seq 100); do grep -q http_port "$work/server.out" 2>/dev/null && break; sleep 0.05; done
rank=$(sed -E 's/.*"rank_port":([0-9]+).*/\1/' "$work/server.out")
http=$(sed -E 's/.*"http_port":([0-9]+).*/\1/' "$work/server.out")
python3 "$here/attack_memory.py" "$pid" "$rank" "$http" "$count" /big.zip
