#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${ZARNIVAN_BUILD_DIR:-$root/build}
if [[ -x "$build/app/zarnivan" ]]; then
  # The development data folder, with a local game server for it while the game runs.
  export ZARNIVAN_DATA_DIR=${ZARNIVAN_DATA_DIR:-$build/dev-data}
  server=$("$root/scripts/local-server.sh" start "$ZARNIVAN_DATA_DIR" "$build/server/zarnivan-server")
  if [[ $server != started ]]; then
    exec "$build/app/zarnivan" "$@"
  fi
  trap '"$root/scripts/local-server.sh" stop "$ZARNIVAN_DATA_DIR"' EXIT
  status=0
  "$build/app/zarnivan" "$@" || status=$?
  exit "$status"
fi
# Until the app exists the quick start shows the rules core at work.
exec "$build/tools/zarnivan-tool" selfcheck "$@"
