#!/usr/bin/env bash
# Runs the hostile table against the production shape: server/deploy/run-stack.sh (nginx, two servers, a
# throwaway PostgreSQL), reached through nginx's plain loopback listener, which has the TLS listener's limits.
# Every hostile client comes from 127.0.0.1, so the per-address rate limits would answer most of the table with
# 429 before the case under test is reached: the address is exempt here, and test_stack checks the rate limits.
# Each of the two servers hashes one password at a time: two in all, as the bare run's one server with two.
# Usage: run-hostile-stack.sh HOSTILE [HOSTILE OPTIONS...]
set -euo pipefail
hostile=${1:?usage: run-hostile-stack.sh HOSTILE [OPTIONS...]}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
state=$(mktemp -d)
cleanup() {
  "$root/server/deploy/run-stack.sh" stop "$state" >/dev/null || true
  rm -rf "$state"
}
trap cleanup EXIT
ZARNIVAN_STACK_PLAIN=1 ZARNIVAN_STACK_EXEMPT=127.0.0.1 ZARNIVAN_STACK_SERVER_ARGS="--quiet --hash-concurrency 1 --attempt-limit 1000000" \
  "$root/server/deploy/run-stack.sh" start "$state"
# shellcheck disable=SC1091
source "$state/stack.env"
pids=()
for f in "$state"/server-*.pid; do pids+=(--pid "$(cat "$f")"); done
"$hostile" --url "$STACK_PLAIN_URL" "${pids[@]}" --pg-url "$STACK_DB" "$@"
