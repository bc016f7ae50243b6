#!/usr/bin/env bash
# Starts one zarnivan-server on a fresh database and runs the hostile table against it.
# Usage: run-hostile.sh SERVER HOSTILE sqlite|postgresql [PG_ENV] [-- HOSTILE OPTIONS...]
# The server runs with its default limits, real Argon2id costs and two hash threads. ZARNIVAN_HOSTILE_TLS=1 serves
# (and attacks) it over TLS, with a throwaway ECDSA P-256 certificate.
set -euo pipefail
server=${1:?usage: run-hostile.sh SERVER HOSTILE sqlite|postgresql [PG_ENV]}
hostile=${2:?}
backend=${3:?}
pg_env=${4:-}
shift 3
[[ $# -gt 0 && $1 != -- ]] && shift
[[ $# -gt 0 && $1 == -- ]] && shift

work=$(mktemp -d)
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  if [[ -n "${dbname:-}" ]]; then
    "$PG_BIN/psql" "$PG_URL" -qc "DROP DATABASE IF EXISTS $dbname" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

case "$backend" in
  sqlite)
    db="sqlite:$work/hostile.db"
    lock=(--sqlite "$work/hostile.db")
    ;;
  postgresql)
    [[ -f "$pg_env" ]] || { echo "run-hostile: no PostgreSQL cluster ($pg_env)" >&2; exit 1; }
    # shellcheck disable=SC1090
    source "$pg_env"
    dbname="zh_$$"
    "$PG_BIN/psql" "$PG_URL" -qc "CREATE DATABASE $dbname" >/dev/null
    db="${PG_URL%/*}/$dbname"
    lock=(--pg-url "$db")
    ;;
  *) echo "run-hostile: backend is sqlite or postgresql" >&2; exit 2 ;;
esac

scheme=http
tls=()
if [[ "${ZARNIVAN_HOSTILE_TLS:-0}" == 1 ]]; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj "/CN=127.0.0.1" \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
  scheme=https
  tls=(--tls-cert "$work/cert.pem" --tls-key "$work/key.pem")
fi
"$server" --listen 127.0.0.1:0 --db "$db" --quiet --hash-concurrency 2 --attempt-limit 1000000 "${tls[@]}" \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 1 100); do
  grep -q 'listening on' "$work/server.out" 2>/dev/null && break
  sleep 0.1
done
port=$(sed -n 's/.*listening on https*:\/\/[^ ]*:\([0-9]*\) .*/\1/p' "$work/server.out")
[[ -n "$port" ]] || { cat "$work/server.err" >&2; exit 1; }

status=0
"$hostile" --url "$scheme://127.0.0.1:$port" --pid "$server_pid" "${lock[@]}" "$@" || status=$?
kill -0 "$server_pid" 2>/dev/null || { echo "run-hostile: the server died" >&2; cat "$work/server.err" >&2; status=1; }
exit $status
