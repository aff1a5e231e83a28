#!/usr/bin/env python3
"""Hostile clients against a server on 127.0.0.1, while a prober sends a
normal GET every half second on a connection of its own.

    attack.py <port> <server pid> <seconds> <path>

Prints one line per attack: "<name> <slowest probe ms> <median probe ms>
<failed probes> <after ms> <RSS growth MB>", where "after" is the slowest of
a few probes once the attack has ended and the growth is the largest rise of
the server's resident memory (all its processes) during the attack. Every
loop is bounded by the attack's length; every socket has a timeout.
"""
import os
import resource
import socket
import statistics
import sys
import threading
import time

HOST = "127.0.0.1"


def resident_kb(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def server_pids(pid):
    """The process and its children (nginx's workers)."""
    pids = [pid]
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as children:
            pids += [int(p) for p in children.read().split()]
    except OSError:
        pass
    return pids


def probe(port, path, timeout=30.0):
    """Milliseconds for a whole GET answered with 200, or None."""
    start = time.monotonic()
    try:
        with socket.create_connection((HOST, port), timeout=timeout) as sock:
            sock.settimeout(timeout)
            sock.sendall(f"GET {path} HTTP/1.1\r\nHost: {HOST}\r\nConnection: close\r\n\r\n".encode())
            data = b""
            while True:
                chunk = sock.recv(65536)
                if not chunk:
                    break
                data += chunk
    except OSError:
        return None
    if not data.startswith(b"HTTP/1.1 200"):
        return None
    return (time.monotonic() - start) * 1000


class Attack:
    """Holds `count` connections for `seconds`, each doing `step` once a tick;
    a connection the server closes is opened again, as an attacker would."""

    def __init__(self, port, count, seconds, tick, step):
        self.port, self.count, self.seconds, self.tick, self.step = port, count, seconds, tick, step
        self.done = threading.Event()
        self.sent = 0

    def connect(self):
        try:
            sock = socket.create_connection((HOST, self.port), timeout=2)
            sock.setblocking(False)
            return [sock, 0]
        except OSError:
            return None

    def run(self):
        conns = [self.connect() for _ in range(self.count)]
        end = time.monotonic() + self.seconds
        while time.monotonic() < end:
            for i, conn in enumerate(conns):
                if conn is None:
                    conns[i] = self.connect()
                    continue
                try:
                    self.sent += self.step(conn)
                except (BlockingIOError, InterruptedError):
                    pass
                except OSError:
                    conn[0].close()
                    conns[i] = self.connect()
            time.sleep(self.tick)
        for conn in conns:
            if conn:
                conn[0].close()
        self.done.set()


def idle(conn):
    try:
        if not conn[0].recv(1):
            raise ConnectionError("closed by the server")
    except BlockingIOError:
        pass
    return 0


HEAD = f"GET /index.html HTTP/1.1\r\nHost: {HOST}\r\nX-Filler: ".encode()


def trickle(conn):
    sock, position = conn
    byte = HEAD[position:position + 1] if position < len(HEAD) else b"a"
    conn[1] += 1
    return sock.send(byte)


BODY = b"x" * 65536


def stream(conn):
    sock, position = conn
    if position == 0:
        conn[1] = 1
        return sock.send(b"POST /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10737418240\r\n\r\n")
    sent = 0
    for _ in range(64):  # up to 4 MB a tick
        sent += sock.send(BODY)
    return sent


def main():
    port, pid, seconds, path = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
    pids = server_pids(pid)
    # Thousands of sockets on this side of the flood.
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    attacks = [
        ("idle-200", 200, 0.5, idle),
        # More idle connections than a server holds, each opened again as
        # soon as it is dropped: a new client must not wait behind them.
        ("idle-5000", 5000, 0.5, idle),
        ("trickle-40", 40, 1.0, trickle),
        ("body-stream", 1, 0.0, stream),
    ]
    for name, count, tick, step in attacks:
        before = resident_kb(pids)
        attack = Attack(port, count, seconds, tick, step)
        thread = threading.Thread(target=attack.run, daemon=True)
        thread.start()
        time.sleep(min(1.0, seconds / 4))  # the attack in place
        times, failed, peak = [], 0, before
        while not attack.done.is_set():
            started = time.monotonic()
            took = probe(port, path)
            if took is None:
                failed += 1
            else:
                times.append(took)
            peak = max(peak, resident_kb(pids))
            time.sleep(max(0.0, 0.5 - (time.monotonic() - started)))
        thread.join(timeout=seconds + 30)
        after = [probe(port, path, timeout=10) for _ in range(3)]
        after_ms = max((t if t is not None else 10000) for t in after)
        slowest = max(times) if times else float("nan")
        median = statistics.median(times) if times else float("nan")
        print(f"{name} {slowest:.1f} {median:.1f} {failed} {after_ms:.1f} {(peak - before) / 1024:.1f}", flush=True)


if __name__ == "__main__":
    main()
