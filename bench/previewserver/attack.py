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
<failed probes> <after ms> <RSS growth MB> <unanswered>/<asked>", where
"after" is the slowest of a few probes once the attack has ended, the growth
is the largest rise of the server's resident memory (all its processes)
during the attack, and the last figure counts the attack's own requests that
were sent whole, within the head deadline, and got no whole answer (a 503
with Retry-After is an answer): it must be 0 for any server that keeps what
it takes. Every loop is bounded by the attack's length; every socket has a
timeout.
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


def under_way(conn):
    """Half a head, once, and then nothing: a head under way until the
    server ends or refuses it, when it comes again on a new connection."""
    sock, sent = conn
    if sent == 0:
        conn[1] = 1
        return sock.send(HEAD)
    try:
        sock.recv(1)
        raise ConnectionError("ended or refused by the server")
    except BlockingIOError:
        return 0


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


def whole_answers(data):
    """Whether data holds at least one whole answer: a status line, a head
    and as many bytes of body as its Content-Length names."""
    end = data.find(b"\r\n\r\n")
    if not data.startswith(b"HTTP/1.1 ") or end < 0:
        return False
    length = 0
    for line in data[:end].split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    return len(data) >= end + 4 + length


class Asking:
    """Clients that each send one request in pieces (a list of (delay in
    seconds from the client's connection, bytes)) and read the answer to its
    end, beside `stalled` clients holding the server's room with a large
    answer they do not read; counts the requests sent whole that got no
    whole answer. In a process of its own, so that the prober's times are
    not the clients'."""

    def __init__(self, port, count, pieces, stalled, seconds):
        self.port, self.count, self.pieces, self.stalled, self.seconds = port, count, pieces, stalled, seconds
        self.unanswered = multiprocessing.Value("i", 0)
        self.asked = multiprocessing.Value("i", 0)

    def run(self):
        _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
        held = []
        for _ in range(self.stalled):
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            sock.setblocking(False)
            sock.connect_ex((HOST, self.port))
            held.append(sock)
        time.sleep(0.5)
        for sock in held:
            try:
                sock.send(MOVIE)
            except OSError:
                pass
        time.sleep(0.5)
        start = time.monotonic()
        clients = []
        for _ in range(self.count):
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            sock.setblocking(False)
            sock.connect_ex((HOST, self.port))
            clients.append({"sock": sock, "next": 0, "data": b"", "ended": False, "whole": False})
        end = start + self.seconds + 30
        while time.monotonic() < end and not all(c["ended"] for c in clients):
            now = time.monotonic() - start
            for client in clients:
                if client["ended"]:
                    continue
                sock = client["sock"]
                while client["next"] < len(self.pieces) and self.pieces[client["next"]][0] <= now:
                    try:
                        sock.sendall(self.pieces[client["next"]][1])
                    except (BlockingIOError, InterruptedError):
                        break
                    except OSError:
                        client["ended"] = True
                        break
                    client["next"] += 1
                    client["whole"] = client["next"] == len(self.pieces)
                try:
                    chunk = sock.recv(65536)
                    if chunk:
                        client["data"] += chunk
                    else:
                        client["ended"] = True
                except (BlockingIOError, InterruptedError):
                    pass
                except OSError:
                    client["ended"] = True
            time.sleep(0.02)
        for client in clients:
            if client["whole"]:
                with self.asked.get_lock():
                    self.asked.value += 1
                if not whole_answers(client["data"]):
                    with self.unanswered.get_lock():
                        self.unanswered.value += 1
            client["sock"].close()
        for sock in held:
            sock.close()

    def counts(self):
        return self.unanswered.value, self.asked.value


REQUEST = f"GET /small.html HTTP/1.1\r\nHost: {HOST}\r\nConnection: close\r\n".encode()
COOKIE = b"Cookie: id=" + b"c" * 5000 + b"\r\n"


def halves(late):
    """A head cut in two, the second half `late` seconds after the first."""
    whole = REQUEST + b"\r\n"
    return [(0.0, whole[:len(whole) // 2]), (late, whole[len(whole) // 2:])]


def pieces(count, every):
    """A head in `count` pieces, `every` seconds apart."""
    whole = REQUEST + b"\r\n"
    size = -(-len(whole) // count)
    return [(i * every, whole[i * size:(i + 1) * size]) for i in range(count)]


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
    # A page asked for whole at once, read to its end: counted.
    "asking": (b"GET /small.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 0, 65536, True),
}


class Crowd:
    """Clients of the kinds and counts given, opened at once in a shuffled
    order without waiting for each connection, then kept `seconds`; in a
    process of its own, so that the prober's times are not the crowd's."""

    def __init__(self, port, counts, seconds, tick=0.5):
        self.port, self.mix, self.seconds, self.tick = port, counts, seconds, tick
        self.unanswered = multiprocessing.Value("i", 0)
        self.asked = multiprocessing.Value("i", 0)

    def open(self, kind):
        request, buffer, _, _ = ARRIVING[kind]
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if buffer:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, buffer)
        sock.setblocking(False)
        sock.connect_ex((HOST, self.port))
        return [sock, kind, 0, b""]

    def step(self, conn):
        """Sends what is left of the request, then reads as its kind does;
        False when the server has ended the connection."""
        sock, kind, sent, _ = conn
        request, _, read, _ = ARRIVING[kind]
        # A connection the server ended before any of the request went on it
        # (it gives the place of a client that has sent nothing to one whose
        # request has come) never carried the request: its client asks again
        # on a new one, as a browser does.
        if sent == 0 and request and self.ended(sock):
            return False
        try:
            if sent < len(request):
                conn[2] += sock.send(request[sent:])
                return True
            if kind == "idle" or read:
                chunk = sock.recv(max(read, 1))
                if not chunk:
                    self.count(conn)
                    return False
                if kind == "asking":
                    conn[3] += chunk
                    if whole_answers(conn[3]):
                        self.count(conn)
                        return False
        except (BlockingIOError, InterruptedError):
            pass
        except OSError as error:
            # Not connected yet: the backlog is full and the kernel retries.
            if error.errno in (errno.ENOTCONN, errno.EAGAIN):
                return True
            self.count(conn)
            return False
        return True

    @staticmethod
    def ended(sock):
        """Whether the server has ended the connection."""
        try:
            return sock.recv(1, socket.MSG_PEEK) == b""
        except (BlockingIOError, InterruptedError):
            return False
        except OSError as error:
            return error.errno not in (errno.ENOTCONN, errno.EAGAIN)

    def count(self, conn):
        """A client that asks is done: whether its request, sent whole, got
        its whole answer."""
        sock, kind, sent, data = conn
        if kind != "asking" or sent < len(ARRIVING[kind][0]):
            return
        with self.asked.get_lock():
            self.asked.value += 1
        if not whole_answers(data):
            with self.unanswered.get_lock():
                self.unanswered.value += 1

    def counts(self):
        return self.unanswered.value, self.asked.value

    def run(self):
        _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
        order = [kind for kind, count in self.mix.items() for _ in range(count)]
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
        port, {"stalled": 3000, "idle": 5000, "slow": 3000, "pipelining": 2000, "asking": 1000}, seconds), True),
    # Beside 300 readers stalled on a large answer, clients whose heads come
    # late but within the head deadline: half at once and the rest 1.5 s
    # later; in 16 pieces 400 ms apart; a 5 KB head (a long cookie) in two
    # writes a second apart. Each must be answered.
    # Heads under way that never end, far more than a server under a small
    # open-files limit has places for, each coming again when ended: a
    # whole request behind them must not wait for their deadlines.
    "under-way": (lambda port, seconds: Attack(port, 2000, seconds, 0.5, under_way), False),
    "late-halves": (lambda port, seconds: Asking(port, 100, halves(1.5), 300, seconds), True),
    "pieces": (lambda port, seconds: Asking(port, 300, pieces(16, 0.4), 300, seconds), True),
    "split-5k": (lambda port, seconds: Asking(
        port, 100, [(0.0, REQUEST + COOKIE[:2500]), (1.0, COOKIE[2500:] + b"\r\n")], 300, seconds), True),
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
        made = make(port, seconds)
        attack = Running(made, separate=arriving)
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
        attack.join(timeout=seconds + 60)
        after = [probe(port, path, timeout=10) for _ in range(3)]
        after_ms = max((t if t is not None else 10000) for t in after)
        slowest = max(times) if times else float("nan")
        median = statistics.median(times) if times else float("nan")
        unanswered, asked = made.counts() if hasattr(made, "counts") else (0, 0)
        print(f"{name} {slowest:.1f} {median:.1f} {failed} {after_ms:.1f} {(peak - before) / 1024:.1f} "
              f"{unanswered}/{asked}", flush=True)


if __name__ == "__main__":
    main()
