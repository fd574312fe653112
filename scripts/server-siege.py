#!/usr/bin/env python3
"""The attacks of a hostile outsider on a running leaderboard server, on
127.0.0.1 only, bounded in count and time; prints "name value" lines.

Hostile connections come from addresses of 127.0.0.0/8 other than 127.0.0.1
(Linux routes the whole block to itself), so that the cap per address meets
them as it would meet many clients; the honest client is 127.0.0.1.
Started by scripts/server-siege.sh, which starts the servers."""
import argparse
import http.client
import os
import selectors
import signal
import socket
import statistics
import subprocess
import threading
import time

HOST = "127.0.0.1"


def key_of(number):
    return ("%064x" % number)


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * share))]


def request(port, method, path, body=None, headers=None, timeout=15.0, source=HOST):
    """(status, milliseconds); status 0 when no answer came in time."""
    start = time.monotonic()
    connection = http.client.HTTPConnection(HOST, port, timeout=timeout, source_address=(source, 0))
    try:
        connection.request(method, path, body=body, headers=headers or {})
        answer = connection.getresponse()
        answer.read()
        status = answer.status
    except (OSError, http.client.HTTPException):
        status = 0
    finally:
        connection.close()
    return status, (time.monotonic() - start) * 1000.0


def submit(port, record, name, key, timeout=15.0, source=HOST):
    return request(port, "POST", "/api/v1/runden", record,
                   {"X-Spieler": name, "X-Spieler-Schluessel": key,
                    "Content-Type": "application/octet-stream"}, timeout, source)


def raw(port, data, wait=3.0, source=HOST):
    """Sends bytes as they are; (first status line, seconds to it)."""
    sock = socket.socket()
    sock.bind((source, 0))
    sock.settimeout(wait)
    start = time.monotonic()
    try:
        sock.connect((HOST, port))
        sock.sendall(data)
        received = b""
        while b"\r\n" not in received:
            chunk = sock.recv(4096)
            if not chunk:
                break
            received += chunk
        line = received.split(b"\r\n")[0].decode("latin-1")
    except OSError:
        line = ""
    finally:
        sock.close()
    return line, time.monotonic() - start


class HostileCrowd:
    """Idle, slow-header and huge-body connections, each reopened when the
    server closes it, until stopped. Each slow one sends a byte a second."""

    KINDS = ("idle", "slow", "huge")

    def __init__(self, port, count, addresses):
        self.port = port
        self.count = count
        self.addresses = addresses
        self.selector = selectors.DefaultSelector()
        self.connections = {}
        self.reopened = 0
        self.due_again = {}
        self.stopping = False
        self.thread = threading.Thread(target=self.run, daemon=True)

    def source(self, number):
        return "127.0.%d.%d" % (10 + number // 250 % 100, 1 + number % 250) if self.addresses > 1 else "127.0.9.1"

    def open(self, number):
        kind = self.KINDS[number % 3]
        sock = socket.socket()
        sock.setblocking(False)
        try:
            sock.bind((self.source(number % self.addresses), 0))
            sock.connect_ex((HOST, self.port))
        except OSError:
            sock.close()
            return
        self.selector.register(sock, selectors.EVENT_READ, number)
        start = b""
        if kind == "slow":
            start = b"POST /api/v1/runden HTTP/1.1\r\nHost: x\r\n"
        elif kind == "huge":
            start = (b"POST /api/v1/runden HTTP/1.1\r\nHost: x\r\nX-Spieler: Riese\r\n"
                     b"X-Spieler-Schluessel: " + key_of(7).encode() + b"\r\nContent-Length: 1000000000000\r\n\r\n")
        self.connections[number] = [sock, kind, start, time.monotonic()]

    def close(self, number):
        sock = self.connections.pop(number)[0]
        self.selector.unregister(sock)
        sock.close()

    def run(self):
        for number in range(self.count):
            self.open(number)
        while not self.stopping:
            for item, _ in self.selector.select(timeout=0.05):
                number = item.data
                try:
                    data = item.fileobj.recv(65536)
                except (BlockingIOError, InterruptedError):
                    continue
                except OSError:
                    data = b""
                if not data:  # closed by the server: come back shortly
                    self.close(number)
                    self.reopened += 1
                    self.due_again[number] = time.monotonic() + 0.2
            now = time.monotonic()
            for number, due in list(self.due_again.items()):
                if now >= due:
                    del self.due_again[number]
                    self.open(number)
            now = time.monotonic()
            for number, state in list(self.connections.items()):
                sock, kind, pending, due = state
                if kind == "idle" or now < due:
                    continue
                try:
                    if pending:
                        sock.send(pending)
                        state[2] = b""
                    else:
                        sock.send(b"X-Langsam: 1\r\n"[:1] if kind == "slow" else b"x")
                except (BlockingIOError, InterruptedError):
                    pass
                except OSError:
                    pass
                state[3] = now + 1.0
        for number in list(self.connections):
            self.close(number)

    def start(self):
        self.thread.start()

    def stop(self):
        self.stopping = True
        self.thread.join()


def crowd(args, record, lines):
    hostile = HostileCrowd(args.port, args.crowd, args.addresses)
    hostile.start()
    time.sleep(2.0)
    times = []
    end = time.monotonic() + args.seconds
    while time.monotonic() < end:
        status, ms = request(args.port, "GET", "/gesund", timeout=10)
        times.append(ms if status == 200 else 10000.0)
        time.sleep(0.02)
    status, ms = submit(args.port, record, "Ehrlich", key_of(1), timeout=60)
    open_now = len(hostile.connections)
    hostile.stop()
    lines.append(("crowd_connections", args.crowd))
    lines.append(("crowd_addresses", args.addresses))
    lines.append(("crowd_reopened", hostile.reopened))
    lines.append(("crowd_open_at_the_end", open_now))
    lines.append(("crowd_gesund_requests", len(times)))
    lines.append(("crowd_gesund_p50_ms", "%.2f" % statistics.median(times)))
    lines.append(("crowd_gesund_p99_ms", "%.2f" % percentile(times, 0.99)))
    lines.append(("crowd_honest_lap_status", status))
    lines.append(("crowd_honest_lap_ms", "%.0f" % ms))


def bodies(args, lines):
    head = (b"POST /api/v1/runden HTTP/1.1\r\nHost: x\r\nX-Spieler: Riese\r\nX-Spieler-Schluessel: "
            + key_of(7).encode() + b"\r\n")
    line, seconds = raw(args.port, head + b"Content-Length: 5000000\r\n\r\n", wait=15)
    lines.append(("declared_5MB_no_body", "%s in %.3f s" % (line[9:12] or "-", seconds)))
    line, seconds = raw(args.port, head + b"Content-Length: 1000000000000\r\n\r\nx", wait=15)
    lines.append(("declared_10^12_trickled", "%s in %.3f s" % (line[9:12] or "-", seconds)))
    line, seconds = raw(args.port, head + b"Expect: 100-continue\r\nContent-Length: 2097152\r\n\r\n", wait=15)
    lines.append(("expect_100_continue_2MiB", "%s in %.3f s" % (line[9:12] or "-", seconds)))


STRICT = [
    ("content_length_twice", b"Content-Length: 1\r\nContent-Length: 1\r\n\r\nx"),
    ("content_length_not_a_number", b"Content-Length: 1x\r\n\r\nx"),
    ("content_length_and_transfer_encoding", b"Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"),
    ("folded_header_line", b"X-Ort: Ber\r\n lin\r\nContent-Length: 1\r\n\r\nx"),
]


def strict(args, lines):
    """With a name and a key, so that a server that reads the request its own
    way answers for the body (422), not for the headers."""
    refused = 0
    for name, rest in STRICT:
        head = (b"POST /api/v1/runden HTTP/1.1\r\nHost: x\r\nX-Spieler: Anna\r\nX-Spieler-Schluessel: "
                + key_of(9).encode() + b"\r\n")
        line, _ = raw(args.port, head + rest, wait=5)
        status = line[9:12]
        lines.append(("strict_" + name, status or "-"))
        refused += status == "400"
    lines.append(("strict_refused_with_400", "%d/%d" % (refused, len(STRICT))))


def per_address(args, lines):
    """More connections from one address than it may hold: the rest are refused at once."""
    held = []
    for _ in range(args.connections_per_address + 8):
        sock = socket.socket()
        sock.bind(("127.0.8.1", 0))
        sock.settimeout(2)
        sock.connect((HOST, args.port))
        held.append(sock)
    time.sleep(0.3)
    refused = 0
    for sock in held:
        sock.setblocking(False)
        try:
            data = sock.recv(4096)
            refused += data == b"" or data.startswith(b"HTTP/1.1 503")
        except BlockingIOError:
            pass  # held open
        except OSError:
            refused += 1
        sock.close()
    lines.append(("one_address_connections_tried", len(held)))
    lines.append(("one_address_connections_refused", refused))


def costly(args, record, costly_record, lines):
    """Four addresses send costly runs while an honest lap is sent."""
    stop = threading.Event()
    statuses = []

    def sender(number):
        while not stop.is_set():
            sock = socket.socket()
            sock.bind(("127.0.7.%d" % (number + 1), 0))
            sock.settimeout(30)
            try:
                sock.connect((HOST, args.port))
                head = ("POST /api/v1/runden HTTP/1.1\r\nHost: x\r\nX-Spieler: Teuer %d\r\n"
                        "X-Spieler-Schluessel: %s\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                        % (number, key_of(100 + number), len(costly_record))).encode()
                sock.sendall(head + costly_record)
                answer = sock.recv(4096)
                statuses.append(answer[9:12].decode("latin-1"))
            except OSError:
                statuses.append("-")
            finally:
                sock.close()

    threads = [threading.Thread(target=sender, args=(n,), daemon=True) for n in range(4)]
    for thread in threads:
        thread.start()
    time.sleep(2.0)
    status, ms = submit(args.port, record, "Ehrlich Zwei", key_of(2), timeout=60)
    stop.set()
    for thread in threads:
        thread.join()
    counts = {}
    for s in statuses:
        counts[s] = counts.get(s, 0) + 1
    lines.append(("costly_runs_answers", " ".join("%s:%d" % kv for kv in sorted(counts.items()))))
    lines.append(("costly_honest_lap_status", status))
    lines.append(("costly_honest_lap_ms", "%.0f" % ms))


def postgres_processes(data_folder):
    with open(os.path.join(data_folder, "postmaster.pid")) as pid_file:
        postmaster = int(pid_file.readline())
    children = subprocess.run(["pgrep", "-P", str(postmaster)], capture_output=True, text=True).stdout.split()
    return [postmaster] + [int(c) for c in children]


def frozen(args, record, lines):
    processes = postgres_processes(args.postgres_data)
    for pid in processes:
        os.kill(pid, signal.SIGSTOP)
    try:
        time.sleep(0.5)
        for name, method, path in [("gesund", "GET", "/gesund"), ("strecken", "GET", "/api/v1/strecken"),
                                   ("front_page", "GET", "/"), ("strecken_again", "GET", "/api/v1/strecken")]:
            status, ms = request(args.port, method, path, timeout=15)
            lines.append(("frozen_" + name, "%d in %.0f ms" % (status, ms)))
        status, ms = submit(args.port, record, "Eingefroren", key_of(3), timeout=15)
        lines.append(("frozen_submission", "%d in %.0f ms" % (status, ms)))
    finally:
        for pid in processes:
            os.kill(pid, signal.SIGCONT)
    resumed = time.monotonic()
    status = 0
    while time.monotonic() - resumed < 30:
        status, _ = request(args.port, "GET", "/gesund", timeout=5)
        if status == 200:
            break
        time.sleep(0.05)
    lines.append(("resumed_gesund_200_after_ms", "%.0f" % ((time.monotonic() - resumed) * 1000) if status == 200 else "nie"))


def pair_files(folder):
    """The laps of the pairs' folder in their order: variante-1, variante-2, ..."""
    files = [f for f in os.listdir(folder) if f.endswith(".rekord") and "-lang" not in f]
    return sorted(files, key=lambda f: int(f.split("-")[1].split(".")[0]))


def pairs(args, lines):
    """Each lap as two files sent at once to two servers under two names; the
    last two laps of the folder are the honest ones of the other phases."""
    files = pair_files(args.pairs)[:-2]
    twice = none = 0
    statuses = {}
    for number, name in enumerate(files):
        with open(os.path.join(args.pairs, name), "rb") as f:
            first = f.read()
        with open(os.path.join(args.pairs, name.replace(".rekord", "-lang.rekord")), "rb") as f:
            second = f.read()
        results = [None, None]

        def send(slot, port, body, who):
            # An address per sender, so that the rate per address is no limit here.
            source = "127.0.6.%d" % (1 + (2 * number + slot) % 250)
            results[slot] = submit(port, body, "%s %d" % (who, number), key_of(1000 + 2 * number + slot), 60, source)[0]

        threads = [threading.Thread(target=send, args=(0, args.port, first, "Erster")),
                   threading.Thread(target=send, args=(1, args.second_port, second, "Zweiter"))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        created = results.count(201)
        twice += created == 2
        none += created == 0
        key = "/".join(str(r) for r in sorted(results))
        statuses[key] = statuses.get(key, 0) + 1
    lines.append(("pairs_sent", len(files)))
    lines.append(("pairs_stored_twice", twice))
    lines.append(("pairs_stored_never", none))
    lines.append(("pairs_answers", " ".join("%s:%d" % kv for kv in sorted(statuses.items()))))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--second-port", type=int)
    parser.add_argument("--record", required=True)
    parser.add_argument("--costly")
    parser.add_argument("--pairs")
    parser.add_argument("--postgres-data")
    parser.add_argument("--crowd", type=int, default=350)
    parser.add_argument("--addresses", type=int, default=50)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--connections-per-address", type=int, default=64)
    parser.add_argument("--phases", default="crowd,bodies,strict,address,costly,frozen,pairs")
    args = parser.parse_args()
    with open(args.record, "rb") as f:
        record = f.read()
    costly_record = open(args.costly, "rb").read() if args.costly else None
    # Laps nobody sent yet, for the phases that time an honest proof.
    honest = [record, record, record]
    if args.pairs:
        spare = pair_files(args.pairs)[-2:]
        honest[1:] = [open(os.path.join(args.pairs, f), "rb").read() for f in spare]
    phases = args.phases.split(",")
    lines = []

    def show():
        for name, value in lines:
            print(name, value, flush=True)
        lines.clear()

    if "crowd" in phases:
        crowd(args, record, lines)
        show()
    if "bodies" in phases:
        bodies(args, lines)
        show()
    if "strict" in phases:
        strict(args, lines)
        show()
    if "address" in phases:
        per_address(args, lines)
        show()
    if "costly" in phases and costly_record:
        costly(args, honest[1], costly_record, lines)
        show()
    if "frozen" in phases and args.postgres_data:
        frozen(args, honest[2], lines)
        show()
    if "pairs" in phases and args.pairs and args.second_port:
        pairs(args, lines)
        show()


if __name__ == "__main__":
    main()
