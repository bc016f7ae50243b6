# shellcheck shell=bash disable=SC2034
# Sourced by the server bench scripts: the programs' paths, a work folder that is removed at exit together with
# whatever was started in it, the database of a backend, and the port of a server that has just started.
# ZARNIVAN_BUILD_DIR chooses the build (default build/), ZARNIVAN_BENCH_DIR where the work folder lives (/tmp).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${ZARNIVAN_BUILD_DIR:-$root/build}
here=$root/server/bench
server=$build/server/zarnivan-server
floor=$build/server/bench/zarnivan-floor-server
bench=$build/server/bench/zarnivan-server-bench
bench_dir=${ZARNIVAN_BENCH_DIR:-/tmp}
pid=""
pg_buffers=""

bench_stop_server() {
  if [[ -n "$pid" ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
  fi
}

bench_cleanup() {
  bench_stop_server
  [[ -d "$work/stack" ]] && { "$root/server/deploy/run-stack.sh" stop "$work/stack" >/dev/null 2>&1 || true; }
  "$root/scripts/pg-stop.sh" "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}

# The shared buffers a cluster of DEVICES ranked devices needs to hold the devices, their bests and the rank counts
# with their indexes (about 540 bytes a device at 10,000,000; 640 leaves room for the rows the runs add), at least
# PostgreSQL's default 128 MB and at most half of the memory free now. Smaller, and every raise makes a backend
# write out a dirty page to make room for the one it reads: at 10,000,000 devices in 2 GB, about 9,600 such writes
# a second, and a p99 of 127 to 313 ms for scores paced at 256 and 1,000 connections.
bench_pg_buffers_mb() {  # devices
  local want=$(( ($1 * 640) >> 20 ))
  local free_mb=$(( $(awk '/^MemAvailable:/ {print $2}' /proc/meminfo) / 1024 / 2 ))
  (( want < 128 )) && want=128
  (( want > free_mb )) && want=$free_mb
  echo "$want"
}

# bench_begin NAME BACKEND [DEVICES]: makes the work folder and sets db; on postgresql starts a durable cluster there,
# its shared buffers sized for DEVICES (ZARNIVAN_PG_OPTIONS, which comes after, may set others), sources its pg.env
# (PG_URL, PG_DATA, PG_BIN, PG_PORT, PG_RUN_AS) and sets pg_buffers to the size the cluster took.
bench_begin() {
  local name=$1 backend=$2 devices=${3:-0} buffers_mb
  work=$(mktemp -d "$bench_dir/zarnivan-$name.XXXXXX")
  trap bench_cleanup EXIT
  case "$backend" in
    sqlite) db="sqlite:$work/bench.db" ;;
    postgresql)
      buffers_mb=$(bench_pg_buffers_mb "$devices")
      ZARNIVAN_PG_OPTIONS="-c shared_buffers=${buffers_mb}MB ${ZARNIVAN_PG_OPTIONS:-}" ZARNIVAN_PG_TMP=$bench_dir \
        "$root/scripts/pg-start.sh" "$work/pg" --durable >/dev/null
      # shellcheck disable=SC1091
      source "$work/pg/pg.env"
      db=$PG_URL
      pg_buffers=$("$PG_BIN/psql" "$PG_URL" -Atc "SHOW shared_buffers")
      ;;
    *) echo "$name: backend is sqlite or postgresql" >&2; exit 2 ;;
  esac
}

# bench_wait_port OUT ERR: waits for the server writing OUT to say where it listens and sets port; if it does not
# within 10 s, prints ERR and exits.
bench_wait_port() {
  local out=$1 err=$2
  port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's/.*listening on http:\/\/[^ ]*:\([0-9]*\) .*/\1/p' "$out" 2>/dev/null)
    [[ -n "$port" ]] && return 0
    sleep 0.1
  done
  cat "$err" >&2
  exit 1
}

bench_fs() {
  df -T "$bench_dir" | awk 'NR==2 {print $2}'
}
