#!/usr/bin/env python3
"""Wrong logins against one account for --seconds, one after another; prints how
many the service answered with its wrong-password 401 and how many with 429."""
import argparse, collections, http.client, json, time

parser = argparse.ArgumentParser()
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--session", required=True)
parser.add_argument("--email", required=True)
parser.add_argument("--seconds", type=float, default=20)
args = parser.parse_args()

counts = collections.Counter()
before_first_refusal = None
end = time.time() + args.seconds
connection = http.client.HTTPConnection("127.0.0.1", args.port, timeout=10)
body = json.dumps({"hpassword": "0" * 40})
while time.time() < end:
    connection.request("POST", f"/wapi/user_profiles/by_email/{args.email}/actions/authenticate", body,
                       {"recognition_session": args.session, "Content-Type": "application/json"})
    response = connection.getresponse()
    response.read()
    counts[response.status] += 1
    if response.status == 429 and before_first_refusal is None:
        before_first_refusal = counts[401]
    if response.status == 429:
        time.sleep(0.05)
first = "never" if before_first_refusal is None else f"after {before_first_refusal}"
print(f"brute_force: {counts[401]} wrong logins answered 401 and {counts[429]} refused 429 in {args.seconds:.0f} s; "
      f"the first 429 came {first}", flush=True)
