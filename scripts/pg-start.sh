#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for tests and benchmarks.
# Usage: pg-start.sh STATE_DIR [--durable]
# Writes STATE_DIR/pg.env (PG_URL, PG_DATA, PG_BIN, PG_RUN_AS). Runs the cluster as an unprivileged user
# when started as root. --durable keeps fsync on (for benchmarks); tests run without it.
# ZARNIVAN_PG_TMP chooses the folder that holds the cluster (default /tmp); ZARNIVAN_PG_OPTIONS adds server
# settings, e.g. "-c shared_buffers=2GB -c max_wal_size=8GB" for a benchmark with millions of rows.
set -euo pipefail
state=${1:?usage: pg-start.sh STATE_DIR [--durable]}
durable=${2:-}
mkdir -p "$state"
if [[ -f "$state/pg.env" ]]; then
  "$(dirname "$0")/pg-stop.sh" "$state" || true
fi

bin=""
for candidate in /usr/lib/postgresql/15/bin $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -rV); do
  if [[ -x "$candidate/initdb" && -x "$candidate/pg_ctl" ]]; then bin=$candidate; break; fi
done
if [[ -z "$bin" ]]; then
  echo "pg-start: no PostgreSQL server binaries under /usr/lib/postgresql (install the postgresql package)" >&2
  exit 1
fi

run_as=""
if [[ $(id -u) -eq 0 ]]; then
  if id postgres >/dev/null 2>&1; then
    run_as=postgres
  else
    id zarnivan-pg >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin zarnivan-pg
    run_as=zarnivan-pg
  fi
fi
as_user() {
  if [[ -n "$run_as" ]]; then runuser -u "$run_as" -- "$@"; else "$@"; fi
}

data=$(mktemp -d "${ZARNIVAN_PG_TMP:-/tmp}/zarnivan-pg.XXXXXX")
chmod 700 "$data"
[[ -n "$run_as" ]] && chown "$run_as" "$data"
as_user "$bin/initdb" -D "$data/db" -U zarnivan -A trust -E UTF8 --locale=C --no-sync >"$data/initdb.log" 2>&1 || {
  cat "$data/initdb.log" >&2
  rm -rf "$data"
  exit 1
}

fsync_opts="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
[[ "$durable" == "--durable" ]] && fsync_opts=""
fsync_opts="$fsync_opts ${ZARNIVAN_PG_OPTIONS:-}"
started=""
for _ in $(seq 1 20); do
  port=$((20000 + RANDOM % 40000))
  if as_user "$bin/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 30 -s \
      -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories=$data -c max_connections=400 $fsync_opts" \
      start >/dev/null 2>&1; then
    started=$port
    break
  fi
done
if [[ -z "$started" ]]; then
  echo "pg-start: the cluster did not start; its log follows" >&2
  cat "$data/server.log" >&2 || true
  rm -rf "$data"
  exit 1
fi

cat >"$state/pg.env" <<ENV
PG_URL=postgresql://zarnivan@127.0.0.1:$started/postgres
PG_PORT=$started
PG_DATA=$data
PG_BIN=$bin
PG_RUN_AS=$run_as
ENV
echo "pg-start: PostgreSQL on 127.0.0.1:$started (data in $data)"
