#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${ZARNIVAN_BUILD_DIR:-$root/build}
game=$build/app/zarnivan
# The autoplay run and the screenshots play in a throwaway folder of their own, offline.
for arg in "$@"; do
  case $arg in
    --autoplay | --screenshots | --screenshots=*) exec "$game" "$@" ;;
  esac
done
# The development data folder, with a local game server for it while the game runs.
export ZARNIVAN_DATA_DIR=${ZARNIVAN_DATA_DIR:-$build/dev-data}
server=$("$root/scripts/local-server.sh" start "$ZARNIVAN_DATA_DIR" "$build/server/zarnivan-server")
if [[ $server != started ]]; then
  exec "$game" "$@"
fi
trap '"$root/scripts/local-server.sh" stop "$ZARNIVAN_DATA_DIR"' EXIT
status=0
"$game" "$@" || status=$?
exit "$status"
