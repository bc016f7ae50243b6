#!/usr/bin/env bash
# Configures (once) and builds the project into build/.
# ZARNIVAN_DEBUG_INFO=OFF builds without debug information; like the build type,
# it is read when the build folder is first configured.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZARNIVAN_BUILD_DIR:-$root/build}
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARNIVAN_DEBUG_INFO="${ZARNIVAN_DEBUG_INFO:-ON}"
fi
cmake --build "$build" --parallel "$(nproc)"
