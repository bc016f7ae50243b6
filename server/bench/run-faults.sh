#!/usr/bin/env bash
# Fault runs of zarnivan-server under a score load, each ending with a check that the database holds every
# score the server acknowledged (zarnivan-server-bench hammer records them, verify checks them):
#   kill     SIGKILL to the server halfway through; a new process on the same database and port takes over
#   pg-stop  PostgreSQL stopped (immediate, as in a crash) for 10 s from a third of the way through, then started
#            again; the same server process must answer 503 meanwhile and recover by itself
# Usage: server/bench/run-faults.sh kill|pg-stop sqlite|postgresql [DEVICES=20000] [SECONDS=30] [CONNECTIONS=32]
# PostgreSQL runs durably (fsync on). The server is pinned to ZARNIVAN_BENCH_CPUS (default 0,1);
# ZARNIVAN_BENCH_SERVER_ARGS adds arguments of its own (e.g. "--batch-reads-above 0": every score read in its batch).
set -euo pipefail
fault=${1:?usage: run-faults.sh kill|pg-stop sqlite|postgresql [DEVICES] [SECONDS] [CONNECTIONS]}
backend=${2:?usage: run-faults.sh kill|pg-stop sqlite|postgresql [DEVICES] [SECONDS] [CONNECTIONS]}
devices=${3:-20000}
seconds=${4:-30}
connections=${5:-32}
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
cpus=${ZARNIVAN_BENCH_CPUS:-0,1}
[[ -x $server && -x $bench ]] || { echo "run-faults: build zarnivan-server and zarnivan-server-bench first" >&2; exit 1; }
[[ "$fault" == pg-stop && "$backend" != postgresql ]] && { echo "run-faults: pg-stop needs postgresql" >&2; exit 2; }

bench_begin faults "$backend" "$devices"
pg_ctl() {
  if [[ -n "$PG_RUN_AS" ]]; then runuser -u "$PG_RUN_AS" -- "$PG_BIN/pg_ctl" "$@"; else "$PG_BIN/pg_ctl" "$@"; fi
}

"$bench" seed --db "$db" --devices "$devices" >/dev/null

port=0
start_server() {
  taskset -c "$cpus" "$server" --listen "127.0.0.1:$port" --db "$db" --quiet --threads 256 \
    --device-write-limit 0 --address-write-limit 0 ${ZARNIVAN_BENCH_SERVER_ARGS:-} >"$work/server.out" \
    2>>"$work/server.err" &
  pid=$!
  bench_wait_port "$work/server.out" "$work/server.err"
}
start_server
echo "== $fault on $backend: $devices devices, $connections connections, ${seconds}s of scores"

"$bench" hammer --url "http://127.0.0.1:$port" --devices "$devices" --seconds "$seconds" \
  --connections "$connections" --acked "$work/acked.tsv" >"$work/hammer.out" &
hammer=$!

case "$fault" in
  kill)
    sleep $((seconds / 2))
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    echo "-- server killed with SIGKILL at ${seconds}/2 s; a new process starts on the same database"
    start_server
    ;;
  pg-stop)
    sleep $((seconds / 3))
    pg_ctl -D "$PG_DATA/db" -m immediate -w -s stop
    echo "-- PostgreSQL stopped (immediate) at $((seconds / 3)) s"
    sleep 10
    pg_ctl -D "$PG_DATA/db" -l "$PG_DATA/server.log" -w -t 60 -s \
      -o "-p $PG_PORT -c listen_addresses=127.0.0.1 -c unix_socket_directories=$PG_DATA -c max_connections=400" start
    echo "-- PostgreSQL started again at $((seconds / 3 + 10)) s (the server was not restarted)"
    ;;
  *) echo "run-faults: fault is kill or pg-stop" >&2; exit 2 ;;
esac
wait "$hammer"
cat "$work/hammer.out"
bench_stop_server
"$bench" verify --db "$db" --acked "$work/acked.tsv"
