#!/usr/bin/env python3
"""Time from the driver's `quit` to the end of `tessera --headless` while a server trickles its
answer (a byte every half second, never silent for the read time-out, and the overall deadline set
to an hour): what a player waits for when closing the app on a bad network. The server is the
level-pack one (http, the hex screen's check) or the ranking one (ranking, the start-up's
registration over TCP).

  bench/net/quit_while_trickling.py [BUILD_DIR] [RUNS] [http|ranking]

Everything runs on 127.0.0.1 with a free port and stops by itself."""
import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
kind = sys.argv[3] if len(sys.argv) > 3 else "http"
if kind not in ("http", "ranking"):
    sys.exit("the server is http or ranking")


def trickle_server():
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    asked = threading.Event()
    stop = threading.Event()

    def serve(conn):
        asked.set()
        try:
            conn.recv(4096)
            if kind == "http":
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n")
            else:
                conn.sendall(bytes([0, 1, 1, 0]))  # a reply length read the same in either byte order
            while not stop.wait(0.5):
                conn.sendall(b"v")
        except OSError:
            pass
        finally:
            conn.close()

    def accept():
        listener.settimeout(0.2)
        while not stop.is_set():
            try:
                conn, _ = listener.accept()
            except socket.timeout:
                continue
            threading.Thread(target=serve, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1], asked, stop


def one_run():
    port, asked, stop = trickle_server()
    with tempfile.TemporaryDirectory() as work:
        settings = os.path.join(work, "settings.json")
        with open(settings, "w") as f:
            if kind == "http":
                json.dump({"level_server": f"http://127.0.0.1:{port}/", "http_deadline_ms": 3600000}, f)
            else:
                # The HTTP services at a port nothing listens on: only the ranking server is asked.
                probe = socket.socket()
                probe.bind(("127.0.0.1", 0))
                nowhere = f"http://127.0.0.1:{probe.getsockname()[1]}"
                probe.close()
                json.dump({"ranking_server": "127.0.0.1", "ranking_port": port, "ranking_deadline_ms": 3600000,
                           "share_server": nowhere, "ads_server": nowhere, "level_server": nowhere + "/",
                           "region_server": nowhere}, f)
        app = subprocess.Popen([os.path.join(build, "tessera"), "--headless", "--script", "-", "--data-dir",
                                os.path.join(work, "data"), "--settings", settings],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

        def send(command):
            app.stdin.write(command + "\n")
            app.stdin.flush()
            return app.stdout.readline()

        if kind == "http":
            send("hex-levels")
        deadline = time.monotonic() + 20
        while not asked.is_set() and time.monotonic() < deadline:
            send("frames 1")
            time.sleep(0.01)
        if not asked.is_set():
            app.kill()
            sys.exit(f"the app never reached the {kind} server")
        send("frames 30")
        start = time.monotonic()
        app.stdin.write("quit\n")
        app.stdin.flush()
        try:
            app.wait(timeout=120)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()
            stop.set()
            return None
        spent = time.monotonic() - start
        stop.set()
        return spent


times = [one_run() for _ in range(runs)]
if None in times:
    print(f"quit while the {kind} server trickles: the app did not end within 120 s")
    sys.exit(1)
ms = sorted(t * 1000 for t in times)
print(f"quit while the {kind} server trickles (headless, quit to exit): median {statistics.median(ms):.1f} ms "
      f"over {runs} runs (min {ms[0]:.1f}, max {ms[-1]:.1f})")
