#!/usr/bin/env bash
# Load benchmark of zarnivan-server: score submission, the public board, a device's own board row and login with N
# ranked devices.
# Usage: server/bench/run-load.sh sqlite|postgresql [DEVICES=100000] [SECONDS=15]
# The server is pinned to two cores (0,1) and wrk to others; PostgreSQL, when used, runs durably (fsync on).
# ZARNIVAN_BENCH_DIR chooses where the database lives (default /tmp; /dev/shm takes the disk out of it).
set -euo pipefail
backend=${1:?usage: run-load.sh sqlite|postgresql [DEVICES] [SECONDS]}
devices=${2:-100000}
seconds=${3:-15}
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
command -v wrk >/dev/null || { echo "run-load: wrk is not installed (apt-get install wrk)" >&2; exit 1; }
[[ -x $server && -x $bench ]] || { echo "run-load: build zarnivan-server and zarnivan-server-bench in $build first" >&2; exit 1; }

bench_begin load "$backend" "$devices"

echo "== $backend, $devices ranked devices, data in $bench_dir ($(bench_fs))"
"$bench" seed --db "$db" --devices "$devices"
"$bench" rank --db "$db" --devices "$devices"

cores=$(nproc)
client_cores="2-$((cores - 1))"
taskset -c 0,1 "$server" --listen 127.0.0.1:0 --db "$db" --quiet --threads 64 --hash-concurrency 2 \
  --attempt-limit 1000000000 --device-write-limit 0 --address-write-limit 0 >"$work/server.out" 2>"$work/server.err" &
pid=$!
bench_wait_port "$work/server.out" "$work/server.err"
url=http://127.0.0.1:$port

run() {
  local name=$1 script=$2 conns=$3
  echo "-- $name ($conns connections, ${seconds}s)"
  BENCH_DEVICES=$devices taskset -c "$client_cores" wrk -t4 -c"$conns" -d"${seconds}s" --latency -s "$here/$script" "$url" |
    grep -E 'Requests/sec|^ +(50|75|90|99)%|Non-2xx|Socket errors|requests in'
}
run "score submission" score.lua 16
run "public board" board-public.lua 16
run "own board row" board.lua 16
run "login" login.lua 8
