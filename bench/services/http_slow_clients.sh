#!/usr/bin/env bash
# Honest GET latency of tessera-server's HTTP side while 300 connections trickle their request
# heads a byte a second, beside nginx serving the same folder under the same load.
#   bench/services/http_slow_clients.sh [BUILD_DIR] [SECONDS] [SLOW]
# Everything runs on 127.0.0.1 and stops by itself.
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
slow=${3:-300}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
chmod 755 "$work"  # nginx workers may run as another user
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

mkdir -p "$work/data/content/kvl"
head -c 16384 /dev/urandom > "$work/data/content/kvl/pic.png"
chmod -R a+rX "$work/data"

# The slow connections all come from 127.0.0.1, so the per-address share is opened up for the
# measurement: this shows what holding them costs, not the share refusing them.
port=$(free_port)
"$build/tessera-server" --data-dir "$work/data" --rank-port 0 --param-port 0 --time-port 0 --http-port "$port" \
  --http-max-connections 2000 --max-per-address 2000 > "$work/server.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q http_port "$work/server.out" 2>/dev/null && break; sleep 0.05; done
echo "== tessera-server"
python3 "$here/http_slow_clients.py" "$port" /kvl/pic.png "$slow" "$seconds"

nport=$(free_port)
mkdir -p "$work/nginx"
cat > "$work/nginx/nginx.conf" <<CONF
worker_processes 1;
error_log $work/nginx/error.log;
pid $work/nginx/nginx.pid;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$nport;
    root $work/data/content;
  }
}
CONF
nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" -g 'daemon off;' &
pids+=($!)
for _ in $(seq 100); do python3 -c "import socket; socket.create_connection(('127.0.0.1', $nport), 1)" 2>/dev/null && break; sleep 0.05; done
echo "== nginx (one worker)"
python3 "$here/http_slow_clients.py" "$nport" /kvl/pic.png "$slow" "$seconds"
