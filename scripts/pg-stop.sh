#!/usr/bin/env bash
# Stops the cluster of pg-start.sh and removes its files. Usage: pg-stop.sh STATE_DIR
set -euo pipefail
state=${1:?usage: pg-stop.sh STATE_DIR}
[[ -f "$state/pg.env" ]] || exit 0
# shellcheck disable=SC1091
source "$state/pg.env"
if [[ -d "$PG_DATA/db" ]]; then
  if [[ -n "$PG_RUN_AS" ]]; then
    runuser -u "$PG_RUN_AS" -- "$PG_BIN/pg_ctl" -D "$PG_DATA/db" -m fast -w -s stop || true
  else
    "$PG_BIN/pg_ctl" -D "$PG_DATA/db" -m fast -w -s stop || true
  fi
fi
case "$PG_DATA" in
  */zarnivan-pg.*) rm -rf "$PG_DATA" ;;
esac
rm -f "$state/pg.env"
echo "pg-stop: stopped"
