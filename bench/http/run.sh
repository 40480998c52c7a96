#!/usr/bin/env bash
# Load figures of the service's HTTP layer, beside nginx serving a static file
# of the same size on the same cores as the anchor. Loopback only, every step
# bounded in time. Needs wrk and nginx (Debian packages; not part of the build):
#
#   scripts/install-deps.sh --bench
#   SERVER_CORES=0-2 CLIENT_CORES=3-6 bench/http/run.sh [build/bin/quorin-service] [seconds per run]
#
# Prints requests per second for a cached GET and for POST user_keys at 64 and
# 1 024 connections with their ratio to nginx; the p99 of normal requests while
# 1 000 slow or idle connections are held open, over a window that takes in the
# server's 10 s deadline and the attacker opening them again; and two brute-force
# login runs (one account, several accounts from one address) with a cached GET's
# p99 during them. The server and nginx run on SERVER_CORES, every client on
# CLIENT_CORES. The slow clients come from 127.0.1.1-8 and the probe from
# 127.0.0.1. wrk opens all its 1 024 connections from 127.0.0.1, beyond the
# default cap of 256 per address, so SERVER_ARGS lifts that cap unless set (set
# it empty for a binary without the option); the slow clients, 125 per address,
# stay under the default cap either way. A figure with refusals in it says so.
# Takes about 4 minutes at 5 s per run (BRUTE_SECONDS=60 of it).
set -euo pipefail

binary=${1:-build/bin/quorin-service}
seconds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
server_cores=${SERVER_CORES:-0-2}
client_cores=${CLIENT_CORES:-3-6}
work=$(mktemp -d /tmp/quorin-http-bench.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)" 2>/dev/null || true

port=$((20000 + RANDOM % 20000))
nginx_port=$((port + 1))
taskset -c "$server_cores" "$binary" --listen 127.0.0.1:$port --db "$work/service.db" \
  --data-dir "$work/data" --demo --soundtrack-seconds 0 ${SERVER_ARGS---max-connections-per-address 2048} 2>"$work/service.log" &
pids+=($!)
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done

base="http://127.0.0.1:$port/wapi"
json=(-H 'Content-Type: application/json')
key=$(curl -s "${json[@]}" -d '{"device_id":"bench"}' "$base/user_keys" | python3 -c 'import json,sys; print(json.load(sys.stdin)["guid"])')
session=$(curl -s "${json[@]}" -d "{\"locale\":\"en_US\",\"user_key\":\"$key\",\"app_version\":\"6.33\"}" \
  "$base/recognition_sessions" | python3 -c 'import json,sys; print(json.load(sys.stdin)["guid"])')
get_path="/wapi/l10n_str/1"
get_size=$(curl -s -H "recognition_session: $session" "http://127.0.0.1:$port$get_path" | wc -c)

# nginx's workers run as an unprivileged user when it starts as root: mktemp's
# folder (0700) would answer every request 403, and the anchor would be a 403 page.
chmod 711 "$work"
mkdir -m 755 "$work/static"
head -c "$get_size" /dev/zero | tr '\0' 'x' >"$work/static/static.json"
chmod 644 "$work/static/static.json"
cat >"$work/nginx.conf" <<CONF
worker_processes 3;
pid $work/nginx.pid;
error_log $work/nginx.err;
events { worker_connections 4096; }
http {
  access_log off;
  server { listen 127.0.0.1:$nginx_port; root $work/static; location / { default_type application/json; } }
}
CONF
taskset -c "$server_cores" nginx -c "$work/nginx.conf" -g 'daemon off;' &
pids+=($!)
sleep 0.5

cat >"$work/post.lua" <<'LUA'
counter = 0
request = function()
  counter = counter + 1
  return wrk.format("POST", "/wapi/user_keys", { ["Content-Type"] = "application/json" },
    '{"device_id":"bench-' .. math.random(1, 1000000000) .. '"}')
end
LUA

rate() { # url connections [wrk args...]
  local url=$1 connections=$2; shift 2
  taskset -c "$client_cores" wrk -t4 -c"$connections" -d"${seconds}s" "$@" "$url" 2>&1 \
    | awk '/Requests\/sec/ {r = $2} /Non-2xx/ {bad = $NF} /Socket errors/ {errors = 1}
        END {print r, (bad + 0 > 0 || errors) ? "with-refusals" : ""}'
}
p99() { # seconds url connections [wrk args...]
  local duration=$1 url=$2 connections=$3; shift 3
  taskset -c "$client_cores" wrk -t2 -c"$connections" -d"${duration}s" --latency --timeout 30s "$@" "$url" 2>&1 \
    | awk '/ 99%/ {p = $2} / requests in / {n = $1} /Non-2xx/ {bad = $NF}
        END {if (n + 0 == 0) print "no reply"; else print p " (" n " requests, " bad + 0 " not 2xx)"}'
}

echo "response of $get_path: $get_size bytes; server and nginx on cores $server_cores, wrk on $client_cores"
for c in 64 1024; do
  read -r n n_bad <<<"$(rate "http://127.0.0.1:$nginx_port/static.json" $c)"
  read -r g g_bad <<<"$(rate "http://127.0.0.1:$port$get_path" $c -H "recognition_session: $session")"
  read -r p p_bad <<<"$(rate "http://127.0.0.1:$port/" $c -s "$work/post.lua")"
  printf 'connections %5d: nginx %9s/s  GET %9s/s (%.2f of nginx)  POST user_keys %9s/s (%.2f of nginx)\n' \
    $c "$n" "$g" "$(echo "$g / $n" | bc -l)" "$p" "$(echo "$p / $n" | bc -l)"
  for bad in "${n_bad:+nginx}" "${g_bad:+GET}" "${p_bad:+POST}"; do
    [ -z "$bad" ] || echo "  $bad at $c connections: some replies were refusals (not 2xx) or socket errors"
  done
done

echo "p99 of GET $get_path at 8 connections, alone: $(p99 $seconds "http://127.0.0.1:$port$get_path" 8 -H "recognition_session: $session")"
slow_seconds=$((seconds + 10))
for mode in header body idle; do
  taskset -c "$client_cores" python3 "$here/slow_clients.py" --port $port --connections 1000 --mode $mode \
    --seconds $((slow_seconds + 4)) &
  holder=$!
  sleep 2
  echo "p99 with 1000 $mode clients held open for ${slow_seconds} s: $(p99 $slow_seconds "http://127.0.0.1:$port$get_path" 8 -H "recognition_session: $session")"
  wait $holder || true
done

# One account from one address shows the per-account limit; five accounts from
# another show the per-address one. Both at once, with a cached GET beside them.
brute_seconds=${BRUTE_SECONDS:-60}
taskset -c "$client_cores" python3 "$here/brute_force.py" --port $port --address 127.0.2.1 --accounts 1 \
  --seconds "$brute_seconds" &
brute_one=$!
taskset -c "$client_cores" python3 "$here/brute_force.py" --port $port --address 127.0.2.2 --accounts 5 \
  --seconds "$brute_seconds" &
brute_many=$!
sleep 2
echo "p99 of GET during the brute force: $(p99 $((brute_seconds - 4)) "http://127.0.0.1:$port$get_path" 8 -H "recognition_session: $session")"
wait $brute_one $brute_many || true
