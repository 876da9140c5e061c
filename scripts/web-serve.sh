#!/usr/bin/env bash
# Serves a folder on 127.0.0.1 with what a page with shared-memory threads needs: the
# cross-origin isolation headers, and WebAssembly with its own type. nginx from Debian, with a
# configuration of our own in a fresh folder (no system service).
#   web-serve.sh DIR [PORT]   serves until stopped (PORT 0 or none: a free port), printing
#                             "http://127.0.0.1:PORT/" once it listens
set -euo pipefail
dir=$(cd "$1" && pwd)
port=${2:-0}
if [ "$port" = 0 ]; then
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
fi
run=$(mktemp -d /tmp/tessera-web-serve-XXXXXX)
trap 'kill "$(cat "$run/nginx.pid" 2>/dev/null)" 2>/dev/null; rm -rf "$run"' EXIT
mkdir -p "$run/logs" "$run/tmp"
cat >"$run/nginx.conf" <<CONF
daemon off;
worker_processes 1;
pid $run/nginx.pid;
error_log $run/logs/error.log warn;
events { worker_connections 256; }
http {
  include /etc/nginx/mime.types;
  # (Debian's list knows .wasm; the preloaded resources go compressed like the rest.)
  types { application/octet-stream data; }
  access_log off;
  client_body_temp_path $run/tmp; proxy_temp_path $run/tmp; fastcgi_temp_path $run/tmp;
  uwsgi_temp_path $run/tmp; scgi_temp_path $run/tmp;
  gzip on; gzip_types application/wasm application/javascript application/octet-stream;
  server {
    listen 127.0.0.1:$port;
    root $dir;
    add_header Cross-Origin-Opener-Policy same-origin always;
    add_header Cross-Origin-Embedder-Policy require-corp always;
    add_header Cross-Origin-Resource-Policy same-origin always;
    add_header Cache-Control no-cache always;
  }
}
CONF
nginx -p "$run" -c "$run/nginx.conf" &
for _ in $(seq 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  sleep 0.1
done
echo "http://127.0.0.1:$port/"
wait
