#!/usr/bin/env bash
# Commands a second and latency of tessera-server on 100,000 players, with the embedded store and
# with Redis, beside redis-benchmark's ZADD and ZRANK on the same machine.
#   bench/services/ranking_load.sh [BUILD_DIR] [SECONDS] [CPUS]
# CPUS (default "0,1") pins the server, Redis and the load generator to those cores, as on a
# two-core machine.
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
cpus=${3:-0,1}
players=100000
work=$(mktemp -d)
pids=()
# Servers are started inside command substitutions, so their ids go through a file.
cleanup() {
  for p in "${pids[@]}" $(cat "$work/pids" 2>/dev/null); do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

start_server() { # extra args...
  local port; port=$(free_port)
  taskset -c "$cpus" "$build/tessera-server" --data-dir "$work/data-$port" --rank-port "$port" --param-port 0 \
    --time-port 0 --threads 2 "$@" > "$work/server-$port.out" 2>&1 &
  echo $! >> "$work/pids"
  for _ in $(seq 100); do grep -q rank_port "$work/server-$port.out" 2>/dev/null && break; sleep 0.05; done
  echo "$port"
}

run() { # label port
  echo "== $1"
  taskset -c "$cpus" "$build/bench/services/bench_ranking_load" --port "$2" --players $players --threads 16 \
    --command populate
  for c in rankonce setpoints; do
    taskset -c "$cpus" "$build/bench/services/bench_ranking_load" --port "$2" --players $players --threads 16 \
      --seconds "$seconds" --command "$c"
  done
}

run "embedded store (SQLite + index)" "$(start_server)"

redis_port=$(free_port)
taskset -c "$cpus" redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no > "$work/redis.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.05; done
run "Redis store" "$(start_server --storage redis --redis 127.0.0.1:$redis_port)"

echo "== redis-benchmark on the same Redis (16 clients)"
taskset -c "$cpus" redis-benchmark -p "$redis_port" -c 16 -n 200000 -q -r 100000 ZADD benchset __rand_int__ __rand_int__
taskset -c "$cpus" redis-benchmark -p "$redis_port" -c 16 -n 200000 -q -r 100000 ZRANK "tessera:board:30_3_0_bench" __rand_int__
