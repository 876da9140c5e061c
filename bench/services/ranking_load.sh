#!/usr/bin/env bash
# Commands a second and latency of tessera-server on 100,000 players, with the embedded store and
# with Redis, beside redis-benchmark's ZADD and ZRANK on the same machine and cores, with the same
# number of clients: keep-alive once, then in each round ours and redis-benchmark with a fresh
# connection per request (-k 0, as the app's client makes them) one right after the other, so
# that a neighbour's load falls on both alike. The last lines give each command's median rate
# over redis-benchmark's -k 0 rate across the rounds, and its worst p99; then over Redis measured
# by our own client (which speaks Redis's protocol too), so the two clients' costs drop out.
#
# From one client address, a loopback client opens at most about 14,000 connections a second,
# whichever server it talks to: a closed connection's port stays in TIME_WAIT, may be taken again
# only once the clock's second has turned (tcp_tw_reuse), and there are 28,232 of them
# (ip_local_port_range). Near the end of each second connect() hunts for a free port, which is
# where the p99 of a few to 30 ms comes from, for Redis as for us. So the rounds also run ours and
# Redis through our client from SOURCES loopback addresses (127.0.0.2 on), as an app's players
# come from many: there the servers themselves set the rate. There our server makes about ten
# system calls a connection (strace -c -f on it under the 8-address load), as Redis does; what
# still sets it apart is the switch of threads for each ranking request handed to a store thread
# and back (a third of its time under perf, in the scheduler and in waking threads).
#   bench/services/ranking_load.sh [BUILD_DIR] [SECONDS] [CPUS] [ROUNDS] [SOURCES]
# CPUS (default "0,1") pins the server, Redis and the load generators to those cores, as on a
# two-core machine; pick cores the machine's other work leaves idle (the script prints how busy
# they were just before it started). ROUNDS defaults to 3, SOURCES to 8.
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
cpus=${3:-0,1}
rounds=${4:-3}
sources=${5:-8}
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

# How busy the pinned cores were over one second, from /proc/stat (all processes).
busy() {
  local a b
  a=$(grep -E "^cpu($(tr ',' '|' <<<"$cpus")) " /proc/stat)
  sleep 1
  b=$(grep -E "^cpu($(tr ',' '|' <<<"$cpus")) " /proc/stat)
  paste <(echo "$a") <(echo "$b") | awk '{n = NF / 2; u1 = $2 + $3 + $4 + $7 + $8; t1 = u1 + $5 + $6;
    u2 = $(n + 2) + $(n + 3) + $(n + 4) + $(n + 7) + $(n + 8); t2 = u2 + $(n + 5) + $(n + 6);
    printf "%s %.0f%% ", $1, 100 * (u2 - u1) / (t2 - t1)}'
  echo
}
echo "== cores $cpus before the run: $(busy)(load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores)"

populate() { # tag port
  taskset -c "$cpus" "$build/bench/services/bench_ranking_load" --port "$2" --players $players --threads $clients \
    --ids "$work/ids-$1" --command populate
}
ours() { # tag port command [sources]
  taskset -c "$cpus" "$build/bench/services/bench_ranking_load" --port "$2" --players $players \
    --threads $clients --seconds "$seconds" --ids "$work/ids-$1" --command "$3" --sources "${4:-1}"
}

sqlite_port=$(start_server)
echo "== embedded store (SQLite + index): $(populate sqlite "$sqlite_port")"

redis_port=$(free_port)
# Bound to loopback alone; protected mode off so that connections from 127.0.0.2 on are served.
taskset -c "$cpus" redis-server --port "$redis_port" --bind 127.0.0.1 --protected-mode no --save "" --appendonly no > "$work/redis.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.05; done
redis_store_port=$(start_server --storage redis --redis 127.0.0.1:$redis_port)
echo "== Redis store: $(populate redis "$redis_store_port")"

bench() { # keepalive requests command...
  local out
  out=$(taskset -c "$cpus" redis-benchmark -p "$redis_port" -c $clients -n "$2" -k "$1" -q -r 100000 "${@:3}" 2>/dev/null |
    tr '\r' '\n' | grep 'requests per second' | tail -1)
  echo "$out" >&2
  sed -E 's/.*: ([0-9.]+) requests per second.*/\1/' <<<"$out"
}
echo "== redis-benchmark keep-alive on the same Redis ($clients clients)"
bench 1 200000 ZADD benchset __rand_int__ __rand_int__ >/dev/null
bench 1 200000 ZRANK "tessera:rank:30_3_0_bench" __rand_int__ >/dev/null

# As many requests as ours answers in about the same time.
requests=$((seconds * 15000))
declare -A ratios same_ratios worst wide_ratios wide_worst
for round in $(seq "$rounds"); do
  echo "== round $round: ours, then redis-benchmark -k 0 ($clients clients)"
  for c in rankonce setpoints; do
    declare -A rate=()
    for store in sqlite redis; do
      port=$sqlite_port
      [ "$store" = redis ] && port=$redis_store_port
      line=$(ours "$store" "$port" "$c")
      echo "$store $line"
      rate[$store]=$(awk '{print $2}' <<<"$line")
      p99=$(awk '{print $8}' <<<"$line")
      [ "${worst[$store-$c]:-0}" -lt "$p99" ] && worst[$store-$c]=$p99
    done
    if [ "$c" = rankonce ]; then
      theirs=$(bench 0 "$requests" ZRANK "tessera:rank:30_3_0_bench" __rand_int__)
      same=$(ours redis "$redis_port" zrank)
    else
      theirs=$(bench 0 "$requests" ZADD benchset __rand_int__ __rand_int__)
      same=$(ours redis "$redis_port" zadd)
    fi
    echo "Redis, our client: $same"
    same_rate=$(awk '{print $2}' <<<"$same")
    for store in sqlite redis; do
      ratios[$store-$c]+="$(awk -v a="${rate[$store]}" -v b="$theirs" 'BEGIN {printf "%.3f", a / b}') "
      same_ratios[$store-$c]+="$(awk -v a="${rate[$store]}" -v b="$same_rate" 'BEGIN {printf "%.3f", a / b}') "
    done
    p99=$(awk '{print $8}' <<<"$same")
    [ "${worst[redis-server-$c]:-0}" -lt "$p99" ] && worst[redis-server-$c]=$p99
    # From several addresses, past the one address's port limit.
    z=zrank
    [ "$c" = setpoints ] && z=zadd
    wide=$(ours redis "$redis_port" $z "$sources")
    echo "Redis, our client, $sources addresses: $wide"
    for store in sqlite redis; do
      port=$sqlite_port
      [ "$store" = redis ] && port=$redis_store_port
      line=$(ours "$store" "$port" "$c" "$sources")
      echo "$store, $sources addresses: $line"
      wide_ratios[$store-$c]+="$(awk -v a="$(awk '{print $2}' <<<"$line")" -v b="$(awk '{print $2}' <<<"$wide")" \
        'BEGIN {printf "%.3f", a / b}') "
      p99=$(awk '{print $8}' <<<"$line")
      [ "${wide_worst[$store-$c]:-0}" -lt "$p99" ] && wide_worst[$store-$c]=$p99
    done
    p99=$(awk '{print $8}' <<<"$wide")
    [ "${wide_worst[redis-server-$c]:-0}" -lt "$p99" ] && wide_worst[redis-server-$c]=$p99
  done
done

echo "== cores $cpus after the run: $(busy)(load average $(cut -d' ' -f1-3 /proc/loadavg))"
echo "== ours over redis-benchmark -k 0, median of $rounds rounds (1.00 = as fast as Redis with a connection per request)"
median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# One line per store and command: the median of the rounds' ratios in RATIOS (an associative
# array's name), the rounds, and the worst p99 from WORST when one is named.
report() {
  local -n ratio_of=$1
  local worst_name=${2:-} label=${3:-}
  for store in sqlite redis; do
    for c in rankonce setpoints; do
      local name="search rank once / ZRANK"
      [ "$c" = setpoints ] && name="set mission points / ZADD"
      local tail=""
      if [ -n "$worst_name" ]; then
        local -n worst_of=$worst_name
        tail=" worst p99 ${worst_of[$store-$c]} us"
      fi
      printf "%-7s %-26s%s: %.2f (rounds: %s)%s\n" "$store" "$name" "$label" "$(median <<<"${ratio_of[$store-$c]}")" \
        "${ratio_of[$store-$c]% }" "$tail"
    done
  done
}
report ratios worst " -k 0"
# redis-benchmark's client and ours differ in their own cost on the shared cores; with one client
# for both servers only the servers differ.
echo "== ours over Redis with the same client (ours, speaking Redis's protocol), median of $rounds rounds"
report same_ratios
echo "Redis itself, our client: worst p99 ZRANK ${worst[redis-server-rankonce]} us, ZADD ${worst[redis-server-setpoints]} us"
echo "== ours over Redis with the same client from $sources addresses, median of $rounds rounds"
report wide_ratios wide_worst
echo "Redis itself, our client from $sources addresses: worst p99 ZRANK ${wide_worst[redis-server-rankonce]} us, ZADD ${wide_worst[redis-server-setpoints]} us"
