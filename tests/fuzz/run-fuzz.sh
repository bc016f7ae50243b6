#!/bin/sh
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ and runs each for SECONDS
# (default 120). Inputs it finds go to build-fuzz/corpus/<target>/, crashes
# to build-fuzz/artifacts/<target>/; copy the ones worth keeping into
# tests/fuzz/corpus/<target>/ so the suite replays them.
#   tests/fuzz/run-fuzz.sh [SECONDS] [TARGET...]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
seconds=${1:-120}
[ $# -gt 0 ] && shift
targets=${*:-"fuzz_save_file fuzz_catalogue fuzz_word_list fuzz_server_reply fuzz_request_reader fuzz_request_body"}
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DZARNIVAN_FUZZ=ON -DZARNIVAN_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --parallel "${FUZZ_JOBS:-6}" --target $targets

for target in $targets; do
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
  echo "== $target ($seconds s)"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" \
    "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" 2>&1 | grep -E '^(#[0-9]+ +DONE|stat::|==|SUMMARY|artifact_prefix)' || true
done
