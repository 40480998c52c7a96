#!/usr/bin/env python3
"""Holds N connections to a loopback server open the way a slow attacker does:
each sends part of a request head (or of a chunked body) and then one byte every
few seconds. Bounded: it stops by itself after --seconds."""
import argparse, socket, time

parser = argparse.ArgumentParser()
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--connections", type=int, default=1000)
parser.add_argument("--seconds", type=float, default=20)
parser.add_argument("--mode", choices=["header", "body", "idle"], default="header")
parser.add_argument("--interval", type=float, default=3)
args = parser.parse_args()

heads = {
    "header": b"GET /wapi/user_keys HTTP/1.1\r\nHost: 127.0.0.1\r\n",
    "body": b"POST /wapi/user_keys HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n100\r\n",
    "idle": b"",
}
sockets = []
for _ in range(args.connections):
    try:
        s = socket.create_connection(("127.0.0.1", args.port), timeout=2)
        s.setblocking(False)
        if heads[args.mode]:
            s.send(heads[args.mode])
        sockets.append(s)
    except OSError:
        pass
print(f"slow_clients: {len(sockets)} {args.mode} connections open", flush=True)
end = time.time() + args.seconds
closed = 0
while time.time() < end:
    time.sleep(args.interval)
    if args.mode == "idle":
        continue
    for s in list(sockets):
        try:
            s.send(b"X-Slow: 1\r\n" if args.mode == "header" else b"a")
        except OSError:
            sockets.remove(s)
            closed += 1
print(f"slow_clients: the server closed {closed} of them", flush=True)
