#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${ZARNIVAN_BUILD_DIR:-$root/build}
if [[ -x "$build/app/zarnivan" ]]; then
  exec "$build/app/zarnivan" "$@"
fi
# Until the app exists the quick start shows the rules core at work.
exec "$build/tools/zarnivan-tool" selfcheck "$@"
