#!/usr/bin/env python3
"""Holds SLOW connections to 127.0.0.1:PORT that trickle a request head one byte a second
(reopening any the server closes), and meanwhile times honest GETs of PATH, each on a fresh
connection. Prints the honest requests' count, failures and p50/p99/max in milliseconds.

    http_slow_clients.py PORT PATH SLOW SECONDS
"""
import selectors
import socket
import sys
import threading
import time

port, path, slow, seconds = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
head = b"GET " + path.encode() + b" HTTP/1.1\r\nHost: x\r\n" + b"X-Slow: " + b"v" * 10000
stop = threading.Event()
held = [0]


def trickler():
    sel = selectors.DefaultSelector()
    conns = {}

    def open_one():
        s = socket.socket()
        s.setblocking(False)
        s.connect_ex(("127.0.0.1", port))
        conns[s] = 0
        sel.register(s, selectors.EVENT_READ)

    for _ in range(slow):
        open_one()
    while not stop.is_set():
        t0 = time.monotonic()
        for s in list(conns):
            try:
                s.send(head[conns[s]:conns[s] + 1])
                conns[s] = (conns[s] + 1) % len(head)
            except OSError:
                pass
        # Whatever the server closed (or answered) is replaced, so SLOW stay open.
        while time.monotonic() - t0 < 1.0 and not stop.is_set():
            for key, _ in sel.select(timeout=0.1):
                s = key.fileobj
                try:
                    data = s.recv(4096)
                except OSError:
                    data = b""
                if not data:
                    sel.unregister(s)
                    s.close()
                    del conns[s]
                    open_one()
        held[0] = len(conns)
    for s in conns:
        s.close()


t = threading.Thread(target=trickler)
t.start()
time.sleep(2.0)  # let the slow ones settle in
latencies, failures = [], 0
request = b"GET " + path.encode() + b" HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"
end = time.monotonic() + seconds
while time.monotonic() < end:
    t0 = time.monotonic()
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=5)
        s.sendall(request)
        got = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            got += chunk
        s.close()
        if not got.startswith(b"HTTP/1.1 200"):
            failures += 1
            continue
    except OSError:
        failures += 1
        continue
    latencies.append((time.monotonic() - t0) * 1000)
    time.sleep(0.005)
stop.set()
t.join()
latencies.sort()


def pct(p):
    return latencies[min(len(latencies) - 1, int(p * len(latencies)))] if latencies else float("nan")


print(f"{len(latencies)} honest GETs, {failures} failed, slow connections held ~{held[0]}: "
      f"p50 {pct(0.5):.2f} ms  p99 {pct(0.99):.2f} ms  max {latencies[-1] if latencies else float('nan'):.2f} ms")
