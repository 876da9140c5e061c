#!/usr/bin/env bash
# Commands a second and latency of tessera-server on 100,000 players, with the embedded store and
# with Redis, beside redis-benchmark's ZADD and ZRANK on the same machine and cores, with the same
# number of clients: keep-alive, and with a fresh connection per request (-k 0) as the app's
# client makes them. The last lines give each command's rate over redis-benchmark's -k 0 rate.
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

# Every client connection comes from 127.0.0.1, so the per-address share is opened up: closed
# connections are counted out a moment after the client has gone, and a tight loop of fresh
# connections would otherwise meet the share.
start_server() { # extra args...
  local port; port=$(free_port)
  taskset -c "$cpus" "$build/tessera-server" --data-dir "$work/data-$port" --rank-port "$port" --param-port 0 \
    --time-port 0 --http-port 0 --threads 2 --max-per-address 4096 "$@" > "$work/server-$port.out" 2>&1 &
  echo $! >> "$work/pids"
  for _ in $(seq 100); do grep -q rank_port "$work/server-$port.out" 2>/dev/null && break; sleep 0.05; done
  echo "$port"
}

clients=16
declare -A rate

run() { # label tag port
  echo "== $1"
  taskset -c "$cpus" "$build/bench/services/bench_ranking_load" --port "$3" --players $players --threads $clients \
    --ids "$work/ids-$2" --command populate
  for c in rankonce setpoints; do
    local line
    line=$(taskset -c "$cpus" "$build/bench/services/bench_ranking_load" --port "$3" --players $players \
      --threads $clients --seconds "$seconds" --ids "$work/ids-$2" --command "$c")
    echo "$line"
    rate[$2-$c]=$(awk '{print $2}' <<<"$line")
  done
}

run "embedded store (SQLite + index)" sqlite "$(start_server)"

redis_port=$(free_port)
taskset -c "$cpus" redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no > "$work/redis.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.05; done
run "Redis store" redis "$(start_server --storage redis --redis 127.0.0.1:$redis_port)"

bench() { # keepalive command...
  local out
  out=$(taskset -c "$cpus" redis-benchmark -p "$redis_port" -c $clients -n "$2" -k "$1" -q -r 100000 "${@:3}" 2>/dev/null |
    tr '\r' '\n' | grep 'requests per second' | tail -1)
  echo "$out" >&2
  sed -E 's/.*: ([0-9.]+) requests per second.*/\1/' <<<"$out"
}
echo "== redis-benchmark on the same Redis ($clients clients; keep-alive, then a connection per request)"
bench 1 200000 ZADD benchset __rand_int__ __rand_int__ >/dev/null
bench 1 200000 ZRANK "tessera:rank:30_3_0_bench" __rand_int__ >/dev/null
zadd0=$(bench 0 50000 ZADD benchset __rand_int__ __rand_int__)
zrank0=$(bench 0 50000 ZRANK "tessera:rank:30_3_0_bench" __rand_int__)

echo "== ours over redis-benchmark -k 0 (1.00 = as fast as Redis with a connection per request)"
for store in sqlite redis; do
  awk -v a="${rate[$store-rankonce]}" -v b="$zrank0" -v s="$store" 'BEGIN {printf "%-7s search rank once / ZRANK -k 0: %.2f\n", s, a / b}'
  awk -v a="${rate[$store-setpoints]}" -v b="$zadd0" -v s="$store" 'BEGIN {printf "%-7s set mission points / ZADD -k 0: %.2f\n", s, a / b}'
done
