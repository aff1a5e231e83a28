#!/usr/bin/env python3
"""Hostile clients against a server on 127.0.0.1, while a prober sends a
normal GET every half second on a connection of its own.

    attack.py <port> <server pid> <seconds> <path> [<attack> ...]
    attack.py --hold <port> <count> <path>


With --hold, opens <count> clients that ask for <path> and read nothing
(each with a small receive buffer, as a stalled reader), prints "READY"
once each has been answered or refused, and holds them until its input
ends; the benchmark measures throughput beside them. Otherwise, runs the
attacks named (all of them when none is), each in turn, and prints
one line per attack: "<name> <slowest probe ms> <median probe ms>
<failed probes> <after ms> <RSS growth MB>", where "after" is the slowest of
a few probes once the attack has ended and the growth is the largest rise of
the server's resident memory (all its processes) during the attack. Every
loop is bounded by the attack's length; every socket has a timeout.
"""
import errno
import multiprocessing
import random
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


# A crowd that arrives all at once, each client asking for what it asks as
# soon as it is connected: clients stalled on a large file (a small receive
# buffer, reading nothing), idle clients opened again as soon as they are
# dropped, clients reading a large file a little at a time, and clients
# pipelining requests for a 1 MB file and reading nothing. The files are
# those run.sh writes. A new client must be answered within a second while
# they arrive, not once they are all in.
MOVIE = b"GET /movie.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
PIPELINE = b"GET /large.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" * 16
ARRIVING = {
    # kind: (request, receive buffer, bytes read a tick, opened again when dropped)
    "stalled": (MOVIE, 4096, 0, False),
    "idle": (b"", 0, 0, True),
    "slow": (MOVIE, 4096, 1024, True),
    "pipelining": (PIPELINE, 4096, 0, False),
}


class Crowd:
    """Clients of the kinds and counts given, opened at once in a shuffled
    order without waiting for each connection, then kept `seconds`; in a
    process of its own, so that the prober's times are not the crowd's."""

    def __init__(self, port, counts, seconds, tick=0.5):
        self.port, self.counts, self.seconds, self.tick = port, counts, seconds, tick

    def open(self, kind):
        request, buffer, _, _ = ARRIVING[kind]
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if buffer:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, buffer)
        sock.setblocking(False)
        sock.connect_ex((HOST, self.port))
        return [sock, kind, 0]

    def step(self, conn):
        """Sends what is left of the request, then reads as its kind does;
        False when the server has ended the connection."""
        sock, kind, sent = conn
        request, _, read, _ = ARRIVING[kind]
        try:
            if sent < len(request):
                conn[2] += sock.send(request[sent:])
                return True
            if kind == "idle" or read:
                if not sock.recv(max(read, 1)):
                    return False
        except (BlockingIOError, InterruptedError):
            pass
        except OSError as error:
            # Not connected yet: the backlog is full and the kernel retries.
            return error.errno in (errno.ENOTCONN, errno.EAGAIN)
        return True

    def run(self):
        _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
        order = [kind for kind, count in self.counts.items() for _ in range(count)]
        random.Random(41).shuffle(order)
        end = time.monotonic() + self.seconds
        conns = []
        for kind in order:
            try:
                conns.append(self.open(kind))
            except OSError:
                pass
            if len(conns) % 64 == 0:
                for conn in conns[-64:]:
                    self.step(conn)
        while time.monotonic() < end:
            for i, conn in enumerate(conns):
                if not self.step(conn):
                    conn[0].close()
                    if ARRIVING[conn[1]][3]:
                        try:
                            conns[i] = self.open(conn[1])
                        except OSError:
                            pass
            time.sleep(self.tick)
        for conn in conns:
            conn[0].close()


class Running:
    """An attack under way: a thread of this process, or a process."""

    def __init__(self, attack, separate):
        if separate:
            self.worker = multiprocessing.get_context("fork").Process(target=attack.run, daemon=True)
        else:
            self.worker = threading.Thread(target=attack.run, daemon=True)
        self.worker.start()

    def running(self):
        return self.worker.is_alive()

    def join(self, timeout):
        self.worker.join(timeout)


ATTACKS = {
    # name: (the attack, probes from its start rather than once it is in place)
    "idle-200": (lambda port, seconds: Attack(port, 200, seconds, 0.5, idle), False),
    # More idle connections than a server holds, each opened again as soon as
    # it is dropped: a new client must not wait behind them.
    "idle-5000": (lambda port, seconds: Attack(port, 5000, seconds, 0.5, idle), False),
    "trickle-40": (lambda port, seconds: Attack(port, 40, seconds, 1.0, trickle), False),
    "body-stream": (lambda port, seconds: Attack(port, 1, seconds, 0.0, stream), False),
    "arrive-stall": (lambda port, seconds: Crowd(port, {"stalled": 3000}, seconds), True),
    "arrive-mix": (lambda port, seconds: Crowd(
        port, {"stalled": 3000, "idle": 5000, "slow": 3000, "pipelining": 2000}, seconds), True),
}


def hold(port, count, path):
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    clients = []
    for _ in range(count):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        sock.settimeout(10)
        sock.connect((HOST, port))
        sock.sendall(f"GET {path} HTTP/1.1\r\nHost: {HOST}\r\n\r\n".encode())
        clients.append(sock)
    for sock in clients:
        try:
            sock.recv(1, socket.MSG_PEEK)
        except OSError:
            pass
    print("READY", flush=True)
    sys.stdin.read()
    for sock in clients:
        sock.close()


def main():
    if sys.argv[1] == "--hold":
        hold(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
        return
    port, pid, seconds, path = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
    names = sys.argv[5:] or list(ATTACKS)
    pids = server_pids(pid)
    # Thousands of sockets on this side of the flood.
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    for name in names:
        make, arriving = ATTACKS[name]
        before = resident_kb(pids)
        attack = Running(make(port, seconds), separate=arriving)
        # Probed while it arrives, or once it is in place.
        interval = 0.1 if arriving else 0.5
        time.sleep(0.0 if arriving else min(1.0, seconds / 4))
        times, failed, peak = [], 0, before
        while attack.running():
            started = time.monotonic()
            took = probe(port, path)
            if took is None:
                failed += 1
            else:
                times.append(took)
            peak = max(peak, resident_kb(pids))
            time.sleep(max(0.0, interval - (time.monotonic() - started)))
        attack.join(timeout=seconds + 30)
        after = [probe(port, path, timeout=10) for _ in range(3)]
        after_ms = max((t if t is not None else 10000) for t in after)
        slowest = max(times) if times else float("nan")
        median = statistics.median(times) if times else float("nan")
        print(f"{name} {slowest:.1f} {median:.1f} {failed} {after_ms:.1f} {(peak - before) / 1024:.1f}", flush=True)


if __name__ == "__main__":
    main()
