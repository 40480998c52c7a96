#!/usr/bin/env python3
"""Holds N connections to a loopback server open the way a slow attacker does:
each sends part of a request head (or of a chunked body) and then one byte every
--interval seconds; an idle one sends nothing. A connection the server closes is
opened again at once, so N stay held for the whole run, across the server's
deadlines. The connections come from --addresses loopback addresses (127.0.1.1,
127.0.1.2, ...) as an attack from several machines does, so the per-address cap
holds without refusing them all. Bounded: it stops by itself after --seconds."""
import argparse, socket, time

parser = argparse.ArgumentParser()
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--connections", type=int, default=1000)
parser.add_argument("--seconds", type=float, default=20)
parser.add_argument("--mode", choices=["header", "body", "idle"], default="header")
parser.add_argument("--interval", type=float, default=3)
parser.add_argument("--addresses", type=int, default=8)
args = parser.parse_args()

heads = {
    "header": b"GET /wapi/user_keys HTTP/1.1\r\nHost: 127.0.0.1\r\n",
    "body": b"POST /wapi/user_keys HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n100\r\n",
    "idle": b"",
}
trickle = b"X-Slow: 1\r\n" if args.mode == "header" else b"a"
addresses = [f"127.0.1.{1 + i}" for i in range(max(1, min(args.addresses, 254)))]


def open_one(slot):
    try:
        s = socket.create_connection(("127.0.0.1", args.port), timeout=2,
                                     source_address=(addresses[slot % len(addresses)], 0))
        s.setblocking(False)
        if heads[args.mode]:
            s.send(heads[args.mode])
        return s
    except OSError:
        return None


def closed_by_server(s):
    """True once the server has closed (or reset) the connection."""
    try:
        data = s.recv(4096)
        return data == b""  # anything else is a refusal's reply; its close follows
    except BlockingIOError:
        return False
    except OSError:
        return True


sockets = [open_one(i) for i in range(args.connections)]
print(f"slow_clients: {sum(s is not None for s in sockets)} {args.mode} connections open", flush=True)
end = time.time() + args.seconds
reopened = 0
trickled = 0
while time.time() < end:
    time.sleep(min(args.interval, max(0.0, end - time.time())))
    for i, s in enumerate(sockets):
        if s is not None and not closed_by_server(s):
            if args.mode != "idle":
                try:
                    s.send(trickle)
                    trickled += 1
                except OSError:
                    pass
            continue
        if s is not None:
            s.close()
        sockets[i] = open_one(i)
        reopened += 1
held = sum(s is not None for s in sockets)
print(f"slow_clients: {trickled} trickles sent; the server closed {reopened} and they were opened again; "
      f"{held} held at the end", flush=True)
for s in sockets:
    if s is not None:
        s.close()
