#!/usr/bin/env python3
"""Resident memory of a tessera-server (PID) under the attacks that once cost it most, all on
127.0.0.1: COUNT connections that announce a frame and send nothing more (on the ranking port),
COUNT that send 8 KiB of an HTTP head and stall, and one GET of a large file (PATH) read as fast
as it comes. Prints the service's RSS before, while held, after the close, and its peak during
the download.

    attack_memory.py PID RANK_PORT HTTP_PORT COUNT PATH
"""
import socket
import struct
import sys
import threading
import time

pid, rank, http, count, path = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]


def rss_mb():
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def hold(port, first_bytes):
    conns = []
    for _ in range(count):
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=5)
            s.sendall(first_bytes)
            conns.append(s)
        except OSError:
            pass
    return conns


print(f"at rest:                                  {rss_mb():8.1f} MB")
frames = hold(rank, struct.pack("<i", 1 << 20))  # the old cap: a megabyte announced, nothing sent
frames += hold(rank, struct.pack("<i", 4096) + b"\0")  # this port's own cap
heads = hold(http, b"GET /x HTTP/1.1\r\nX-Pad: " + b"v" * 8000)
time.sleep(0.5)
print(f"{len(frames) + len(heads):5d} connections opened and left:     {rss_mb():8.1f} MB")
for s in frames + heads:
    s.close()
time.sleep(1.0)
print(f"after they closed:                        {rss_mb():8.1f} MB")

peak = [0.0]
done = threading.Event()


def sample():
    while not done.is_set():
        peak[0] = max(peak[0], rss_mb())
        time.sleep(0.01)


t = threading.Thread(target=sample)
t.start()
start = time.monotonic()
first_byte = None
got = 0
s = socket.create_connection(("127.0.0.1", http), timeout=30)
s.sendall(b"GET " + path.encode() + b" HTTP/1.1\r\nConnection: close\r\n\r\n")
while True:
    chunk = s.recv(1 << 20)
    if not chunk:
        break
    if first_byte is None:
        first_byte = time.monotonic() - start
    got += len(chunk)
s.close()
done.set()
t.join()
print(f"GET {path}: {got / (1 << 20):.0f} MiB, first byte after {first_byte * 1000:.1f} ms, "
      f"{time.monotonic() - start:.2f} s in all, peak RSS {peak[0]:.1f} MB")
