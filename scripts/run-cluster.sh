#!/usr/bin/env bash
# Starts a whole cluster on this machine's loopback: PostgreSQL, Redis, N
# quorin-service processes on them, and HAProxy in front. Prints one line per
# part as it is ready and stops them all on Ctrl-C or SIGTERM.
#
#   scripts/run-cluster.sh N [-- SERVICE OPTIONS...]
#
# QUORIN_SERVICE names the service binary (default build/bin/quorin-service),
# QUORIN_CLUSTER_DIR the folder for the parts' data and logs (default a new
# temporary folder, removed at the end unless QUORIN_CLUSTER_KEEP=1).
#
# Pinning, for measures: each part runs on the cores given (taskset lists,
# e.g. "4-7"; HAProxy starts one thread per core it is given); unset, on any
# core. QUORIN_CPUS_SERVICES holds one list per
# service process, separated by spaces ("0 1 2 3": process i on core i-1);
# QUORIN_CPUS_DATABASE, QUORIN_CPUS_REDIS and QUORIN_CPUS_BALANCER one each.
set -euo pipefail

count=${1:-}
if ! [[ "$count" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 N [-- SERVICE OPTIONS...]  (N service processes, 1 or more)" >&2
  exit 2
fi
shift
[ "${1:-}" = "--" ] && shift
extra=("$@")

root=$(cd "$(dirname "$0")/.." && pwd)
service=${QUORIN_SERVICE:-$root/build/bin/quorin-service}
[ -x "$service" ] || { echo "run-cluster: no service binary at $service (make build)" >&2; exit 1; }
pg_bin=${QUORIN_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
[ -x "$pg_bin/initdb" ] || { echo "run-cluster: PostgreSQL's server is not installed (scripts/install-deps.sh)" >&2; exit 1; }
command -v redis-server > /dev/null || { echo "run-cluster: redis-server is not installed (scripts/install-deps.sh)" >&2; exit 1; }
command -v haproxy > /dev/null || { echo "run-cluster: haproxy is not installed (scripts/install-deps.sh)" >&2; exit 1; }

dir=${QUORIN_CLUSTER_DIR:-$(mktemp -d /tmp/quorin-cluster.XXXXXX)}
mkdir -p "$dir"
pids=()

read -r -a service_cpus <<< "${QUORIN_CPUS_SERVICES:-}"
if [ "${#service_cpus[@]}" -gt 0 ] && [ "${#service_cpus[@]}" -lt "$count" ]; then
  echo "run-cluster: QUORIN_CPUS_SERVICES names ${#service_cpus[@]} core lists for $count processes" >&2
  exit 2
fi
# The words that put a command on those cores (taskset execs it: the PID stays the part's own).
on_cpus() { # cpus, or nothing for any core
  if [ -n "$1" ]; then echo "taskset -c $1"; fi
}

# The server refuses to run as root; as root it runs as Debian's postgres user.
as_db_user() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  trap - INT TERM EXIT
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  as_db_user "$pg_bin/pg_ctl" -D "$dir/postgres" -m fast -w stop > /dev/null 2>&1 || true
  [ "${QUORIN_CLUSTER_KEEP:-0}" = 1 ] || [ -n "${QUORIN_CLUSTER_DIR:-}" ] || rm -rf "$dir"
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM
trap stop EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_for_port() { # port, pid, what
  for _ in $(seq 1 600); do
    (echo > "/dev/tcp/127.0.0.1/$1") 2> /dev/null && return 0
    kill -0 "$2" 2> /dev/null || { echo "run-cluster: $3 stopped; see $dir" >&2; exit 1; }
    sleep 0.1
  done
  echo "run-cluster: $3 did not listen on port $1 within 60 s; see $dir" >&2
  exit 1
}

# PostgreSQL: a cluster of its own, trust on loopback only (nothing else can reach it).
pg_port=$(free_port)
mkdir -p "$dir/postgres"
[ "$(id -u)" -eq 0 ] && chown postgres "$dir" "$dir/postgres"
as_db_user "$pg_bin/initdb" -D "$dir/postgres" -U quorin -A trust -E UTF8 --locale=C --no-instructions \
  > "$dir/initdb.log" 2>&1
# shellcheck disable=SC2046 # on_cpus's words are meant to split
as_db_user $(on_cpus "${QUORIN_CPUS_DATABASE:-}") "$pg_bin/pg_ctl" -D "$dir/postgres" -l "$dir/postgres.log" -w -t 60 \
  -o "-c listen_addresses=127.0.0.1 -p $pg_port -k $dir -c max_connections=400" start > /dev/null
as_db_user "$pg_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U quorin quorin
database="postgresql://quorin@127.0.0.1:$pg_port/quorin"
echo "database $database"

# Redis: the recognition jobs; an append-only file so that a restart keeps them.
redis_port=$(free_port)
mkdir -p "$dir/redis"
# shellcheck disable=SC2046
$(on_cpus "${QUORIN_CPUS_REDIS:-}") redis-server --bind 127.0.0.1 --port "$redis_port" --dir "$dir/redis" --save "" --appendonly yes \
  --appendfsync everysec --logfile "$dir/redis.log" &
pids+=($!)
wait_for_port "$redis_port" "$!" "redis-server"
jobs="redis://127.0.0.1:$redis_port"
echo "jobs $jobs"

# The services: the first one seeds the demo catalogue, then the others start together.
ports=()
start_service() { # index
  local port
  port=$(free_port)
  mkdir -p "$dir/service-$1"
  # shellcheck disable=SC2046
  $(on_cpus "${service_cpus[$(($1 - 1))]:-}") "$service" --db "$database" --redis "$jobs" --listen "127.0.0.1:$port" --trusted-proxy 127.0.0.1 \
    --data-dir "$dir/service-$1" --demo "${extra[@]}" 2> "$dir/service-$1.log" &
  pids+=($!)
  ports+=("$port")
  service_pids+=($!)
}
service_pids=()
start_service 1
wait_for_port "${ports[0]}" "${service_pids[0]}" "service 1"
echo "service ${service_pids[0]} http://127.0.0.1:${ports[0]}/wapi"
for i in $(seq 2 "$count"); do start_service "$i"; done
for i in $(seq 2 "$count"); do
  wait_for_port "${ports[$((i - 1))]}" "${service_pids[$((i - 1))]}" "service $i"
  echo "service ${service_pids[$((i - 1))]} http://127.0.0.1:${ports[$((i - 1))]}/wapi"
done

# HAProxy: round robin over the services, X-Forwarded-For for their sessions' addresses.
balancer_port=$(free_port)
{
  echo "global"
  echo "  maxconn 4096"
  echo "defaults"
  echo "  mode http"
  echo "  timeout connect 5s"
  echo "  timeout client 60s"
  echo "  timeout server 60s"
  echo "  option http-keep-alive"
  echo "  option forwardfor"
  echo "  retries 2"
  echo "  option redispatch"
  echo "frontend quorin"
  echo "  bind 127.0.0.1:$balancer_port"
  echo "  http-request del-header X-Forwarded-For"
  echo "  default_backend services"
  echo "backend services"
  echo "  balance roundrobin"
  for i in $(seq 1 "$count"); do
    echo "  server service-$i 127.0.0.1:${ports[$((i - 1))]} check inter 1s fall 2 rise 1"
  done
} > "$dir/haproxy.cfg"
# shellcheck disable=SC2046
$(on_cpus "${QUORIN_CPUS_BALANCER:-}") haproxy -f "$dir/haproxy.cfg" -db > "$dir/haproxy.log" 2>&1 &
pids+=($!)
wait_for_port "$balancer_port" "$!" "haproxy"
echo "balancer http://127.0.0.1:$balancer_port/wapi"

# Until a stop signal. A service process that dies is said once and the others go on (the
# balancer takes it out); the cluster stops when Redis, HAProxy or PostgreSQL stops.
infrastructure=("${pids[0]}" "${pids[-1]}")
reported=()
while :; do
  for pid in "${infrastructure[@]}"; do
    kill -0 "$pid" 2> /dev/null || { echo "run-cluster: a part stopped by itself; stopping the rest (logs in $dir)" >&2; exit 1; }
  done
  as_db_user "$pg_bin/pg_ctl" -D "$dir/postgres" status > /dev/null 2>&1 \
    || { echo "run-cluster: PostgreSQL stopped; stopping the rest (logs in $dir)" >&2; exit 1; }
  for pid in "${service_pids[@]}"; do
    if ! kill -0 "$pid" 2> /dev/null && [[ " ${reported[*]} " != *" $pid "* ]]; then
      echo "run-cluster: service $pid stopped; the others go on" >&2
      reported+=("$pid")
    fi
  done
  sleep 1 &
  wait $! || true
done
