#!/usr/bin/env bash
# Times the rank of random devices and of the last-ranked one with N ranked devices (default 1000000).
# Usage: server/bench/run-rank.sh sqlite|postgresql [DEVICES]
set -euo pipefail
backend=${1:?usage: run-rank.sh sqlite|postgresql [DEVICES]}
devices=${2:-1000000}
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
bench_begin rank "$backend" "$devices"
echo "== $backend, $devices ranked devices"
time "$bench" seed --db "$db" --devices "$devices"
"$bench" rank --db "$db" --devices "$devices"
