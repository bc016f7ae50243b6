#!/usr/bin/env bash
# Times the rank of random devices and of the last-ranked one with N ranked devices (default 1000000).
# Usage: server/bench/run-rank.sh sqlite|postgresql [DEVICES]
set -euo pipefail
backend=${1:?usage: run-rank.sh sqlite|postgresql [DEVICES]}
devices=${2:-1000000}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ZARNIVAN_BUILD_DIR:-$root/build}
bench=$build/server/bench/zarnivan-server-bench
work=$(mktemp -d "${ZARNIVAN_BENCH_DIR:-/tmp}/zarnivan-rank.XXXXXX")
cleanup() {
  [[ "$backend" == postgresql ]] && "$root/scripts/pg-stop.sh" "$work/pg" >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
case "$backend" in
  sqlite) db="sqlite:$work/bench.db" ;;
  postgresql)
    ZARNIVAN_PG_TMP=${ZARNIVAN_BENCH_DIR:-/tmp} "$root/scripts/pg-start.sh" "$work/pg" --durable >/dev/null
    db=$(sed -n 's/^PG_URL=//p' "$work/pg/pg.env")
    ;;
  *) echo "run-rank: backend is sqlite or postgresql" >&2; exit 2 ;;
esac
echo "== $backend, $devices ranked devices"
time "$bench" seed --db "$db" --devices "$devices"
"$bench" rank --db "$db" --devices "$devices"
