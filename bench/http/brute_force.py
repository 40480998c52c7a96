#!/usr/bin/env python3
"""Wrong logins from one loopback address for --seconds, one after another, round
robin over --accounts accounts it creates first (from that address, since a session
is bound to the address it was opened from). Prints how many the service answered
with its wrong-password 401, how many it refused with 429 (or 503 while hashing is
full), how many were answered before the first 429, and the answered ones per
minute: with one account the per-account limit shows, with several the per-address
one. The limits count in windows that open with the first attempt, so a run of a
minute or more sees a window open again."""
import argparse, collections, http.client, json, time

parser = argparse.ArgumentParser()
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--address", default="127.0.0.1")
parser.add_argument("--accounts", type=int, default=1)
parser.add_argument("--seconds", type=float, default=60)
args = parser.parse_args()

connection = http.client.HTTPConnection("127.0.0.1", args.port, timeout=10, source_address=(args.address, 0))


def call(method, path, body, headers=None):
    connection.request(method, "/wapi/" + path, json.dumps(body),
                       {"Content-Type": "application/json", **(headers or {})})
    response = connection.getresponse()
    return response.status, response.read()


status, reply = call("POST", "user_keys", {"device_id": "brute-" + args.address})
key = json.loads(reply)["guid"]
status, reply = call("POST", "recognition_sessions", {"locale": "en_US", "user_key": key, "app_version": "6.33"})
session = {"recognition_session": json.loads(reply)["guid"]}
emails = [f"brute-{args.address}-{i}@example.org" for i in range(args.accounts)]
for email in emails:
    status, reply = call("POST", "user_profiles", {"email": email, "hpassword": "a" * 40}, session)
    if status >= 300:
        raise SystemExit(f"brute_force: cannot create {email}: {status} {reply[:200]!r}")

counts = collections.Counter()
before_first_refusal = None
started = time.time()
end = started + args.seconds
turn = 0
while time.time() < end:
    email = emails[turn % len(emails)]
    turn += 1
    status, _ = call("POST", f"user_profiles/by_email/{email}/actions/authenticate", {"hpassword": "0" * 40}, session)
    counts[status] += 1
    if status == 429 and before_first_refusal is None:
        before_first_refusal = counts[401]
    if status in (429, 503):
        time.sleep(0.05)
minutes = (time.time() - started) / 60
others = {s: n for s, n in counts.items() if s not in (401, 429, 503)}
first = "never" if before_first_refusal is None else f"after {before_first_refusal} answered 401"
print(f"brute_force from {args.address} on {args.accounts} account(s), {minutes * 60:.0f} s: the first 429 came "
      f"{first}; in all {counts[401]} answered 401 ({counts[401] / minutes:.1f} a minute), {counts[429]} refused 429, "
      f"{counts[503]} refused 503" + (f", other statuses {others}" if others else ""), flush=True)
