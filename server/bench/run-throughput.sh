#!/usr/bin/env bash
# Throughput of zarnivan-server against its floor, measured in the same run on the same pinned cores:
# the floor is zarnivan-floor-server (cpp-httplib with the server's connection settings and a handler that does
# nothing), driven with the same requests. Prints requests/s, p99 and the ratio to the floor for the public board
# and for score submission, bare and through nginx (server/deploy/run-stack.sh), and the latency of score submission
# paced at 0.3 of the floor's rate.
# Usage: server/bench/run-throughput.sh sqlite|postgresql [DEVICES=100000] [SECONDS=10] [CONNECTIONS="16 256 1000"]
# ZARNIVAN_BENCH_CPUS: the cores of the server (and nginx), default 0,1; ZARNIVAN_BENCH_CLIENT_CPUS: the cores of
# wrk, default every other core.
# ZARNIVAN_BENCH_THREADS: request threads of server and floor alike (default 1024: one per connection).
# ZARNIVAN_BENCH_NGINX=0 leaves out the runs through nginx. ZARNIVAN_BENCH_DIR: where the database lives.
set -euo pipefail
backend=${1:?usage: run-throughput.sh sqlite|postgresql [DEVICES] [SECONDS] [CONNECTIONS]}
devices=${2:-100000}
seconds=${3:-10}
connections=${4:-16 256 1000}
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
cpus=${ZARNIVAN_BENCH_CPUS:-0,1}
threads=${ZARNIVAN_BENCH_THREADS:-1024}
command -v wrk >/dev/null || { echo "run-throughput: wrk is not installed (apt-get install wrk)" >&2; exit 1; }
for b in "$server" "$floor" "$bench"; do
  [[ -x $b ]] || { echo "run-throughput: build $(basename "$b") in $build first" >&2; exit 1; }
done

bench_begin throughput "$backend" "$devices"

# The client cores: those given, or every core but the server's.
all=$(nproc)
client_cores=${ZARNIVAN_BENCH_CLIENT_CPUS:-$(python3 -c "
import sys
used=set()
for part in '$cpus'.split(','):
    a,_,b=part.partition('-'); used.update(range(int(a),int(b or a)+1))
print(','.join(str(c) for c in range($all) if c not in used))")}

"$bench" seed --db "$db" --devices "$devices" >/dev/null
echo "== $backend, $devices ranked devices${pg_buffers:+ ($pg_buffers of shared buffers)}; server cores $cpus, wrk cores $client_cores, $threads request threads," \
  "${seconds}s per run, data in $bench_dir ($(bench_fs))"

start_bare() {  # program: starts it pinned and sets url
  taskset -c "$cpus" "$1" --listen 127.0.0.1:0 --db "$db" --quiet --threads "$threads" \
    --attempt-limit 1000000000 --device-write-limit 0 --address-write-limit 0 >"$work/bare.out" 2>"$work/bare.err" &
  pid=$!
  bench_wait_port "$work/bare.out" "$work/bare.err"
  url=http://127.0.0.1:$port
}

start_stack() {  # program: nginx and the servers (two on PostgreSQL, one on SQLite), all pinned; sets url
  local instances=2
  [[ "$backend" == sqlite ]] && instances=1
  ZARNIVAN_STACK_DB=$db ZARNIVAN_STACK_INSTANCES=$instances ZARNIVAN_STACK_EXEMPT=127.0.0.1 \
    ZARNIVAN_STACK_CPUS=$cpus ZARNIVAN_STACK_SERVER_BIN=$1 \
    ZARNIVAN_STACK_SERVER_ARGS="--quiet --threads 256 --attempt-limit 1000000000 --device-write-limit 0 --address-write-limit 0" \
    "$root/server/deploy/run-stack.sh" start "$work/stack" >/dev/null
  url=$(sed -n 's/^STACK_URL=//p' "$work/stack/stack.env")
}

# One wrk run; prints "rate p50_ms p99_ms non2xx errors", the rate counting 2xx answers only (through nginx at 1,000
# connections the floor answers tens of thousands of errors fast). With a rate, wrk's four threads send that many
# requests a second in all (pace.lua) instead of each connection sending again as soon as it is answered, after a
# warm-up of PACED_WARMUP seconds in which every connection is made and nothing is sent (the rate printed leaves it
# out).
PACED_WARMUP=2
drive() {
  local script=$1 conns=$2 rate=${3:-} warmup=0 out
  [[ -n "$rate" ]] && warmup=$PACED_WARMUP
  out=$(BENCH_DEVICES=$devices BENCH_RATE=$rate BENCH_THREADS=4 BENCH_WARMUP=$((warmup * 1000)) \
    taskset -c "$client_cores" wrk -t4 -c"$conns" -d"$((seconds + warmup))s" --timeout 10s --latency \
    -s "$here/$script" "$url")
  echo "$out" | WARMUP=$warmup python3 -c '
import os, re, sys
text = sys.stdin.read()
warmup = float(os.environ["WARMUP"])
def ms(v):
    n, unit = re.match(r"([\d.]+)(us|ms|s)", v).groups()
    return float(n) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
done = re.search(r"(\d+) requests in ([\d.]+)(ms|s|m)\b", text)
took = float(done.group(2)) * {"ms": 0.001, "s": 1.0, "m": 60.0}[done.group(3)]
non = re.search(r"Non-2xx or 3xx responses: (\d+)", text)
non = int(non.group(1)) if non else 0
rate = (int(done.group(1)) - non) / (took - warmup)  # answers that served: a floor that fails fast is no floor
p50 = ms(re.search(r"^\s+50%\s+(\S+)", text, re.M).group(1))
p99 = ms(re.search(r"^\s+99%\s+(\S+)", text, re.M).group(1))
err = re.search(r"Socket errors: (.*)", text)
errors = err.group(1).replace(" ", "") if err else "none"
print(f"{rate:.0f} {p50:.2f} {p99:.2f} {non} {errors}")'
}

# The floor's p99 is printed beside the server's: with N connections each waiting for its answer, the mean wait
# is N divided by the rate (1,000 connections at 20,000/s: 50 ms), whatever the server does. So score submission is
# also driven paced, at the goal's share of the floor's rate (PACED_SHARE), spread over the same connections: the
# p99 of that run is the server's latency under that load, printed beside the floor's at the same pace.
PACED_SHARE=0.3
declare -A floor_rate floor_p99 floor_non paced_rate
report() {  # path conns route result
  local path=$1 conns=$2 route=$3 rate p50 p99 non err
  read -r rate p50 p99 non err <<<"$4"
  local f=${floor_rate[$path/$route/$conns]}
  printf "%-6s %-6s %5s  %-7s %8s/s  p50 %7s ms  p99 %8s ms  %s floor %8s/s (p99 %8s ms, non-2xx %s)  ratio %s  non-2xx %s  errors %s\n" \
    "$backend" "$path" "$conns" "$route" "$rate" "$p50" "$p99" "${floor_kind[$path/$route/$conns]:-$path}" "$f" \
    "${floor_p99[$path/$route/$conns]}" \
    "${floor_non[$path/$route/$conns]}" "$(python3 -c "print(f'{$rate / $f:.2f}')")" "$non" "$err"
}

report_paced() {  # path conns result: the server's paced run beside the floor's
  local path=$1 conns=$2 rate p50 p99 non err
  read -r rate p50 p99 non err <<<"$3"
  printf "%-6s %-6s %5s  %-7s %8s/s  p50 %7s ms  p99 %8s ms  paced at %s/s, %s of the floor (floor's p99 %s ms)  non-2xx %s  errors %s\n" \
    "$backend" "$path" "$conns" "score" "$rate" "$p50" "$p99" "${paced_rate[$path/$conns]}" "$PACED_SHARE" \
    "${floor_p99[$path/paced/$conns]}" "$non" "$err"
}

floor_run() {  # path conns route script [rate]
  local rate p50 p99 non rest
  read -r rate p50 p99 non rest <<<"$(drive "$4" "$2" "${5:-}")"
  floor_rate[$1/$3/$2]=$rate
  floor_p99[$1/$3/$2]=$p99
  floor_non[$1/$3/$2]=$non
}

# Behind nginx at 1,000 connections the floor (a thread per connection) answers most requests with errors: nginx
# on the same two cores gets too little of them to accept its connections in time. A floor that fails is no floor,
# so there the bare floor of the same run stands in for it, for the ratio and the pace alike: a floor through nginx,
# which shares the cores with nginx, cannot serve more than the floor alone.
declare -A floor_kind
stand_in_bare_floor() {  # conns
  local route
  for route in board score; do
    if (( ${floor_non[nginx/$route/$1]} > 0 )) && [[ -n "${floor_rate[bare/$route/$1]:-}" ]]; then
      echo "nginx floor at $1 connections ($route) answered ${floor_non[nginx/$route/$1]} errors" \
        "(${floor_rate[nginx/$route/$1]} good answers/s): the bare floor (${floor_rate[bare/$route/$1]}/s) stands in"
      floor_rate[nginx/$route/$1]=${floor_rate[bare/$route/$1]}
      floor_p99[nginx/$route/$1]=${floor_p99[bare/$route/$1]}
      floor_non[nginx/$route/$1]=${floor_non[bare/$route/$1]}
      floor_kind[nginx/$route/$1]=bare
    fi
  done
}

measure() {  # path: bare|nginx
  local path=$1
  [[ $path == bare ]] && start_bare "$floor" || start_stack "$floor"
  for c in $connections; do
    floor_run "$path" "$c" board board-public.lua
    floor_run "$path" "$c" score score.lua
    [[ $path == nginx ]] && stand_in_bare_floor "$c"
    paced_rate[$path/$c]=$(python3 -c "print(round(${floor_rate[$path/score/$c]} * $PACED_SHARE))")
    floor_run "$path" "$c" paced score.lua "${paced_rate[$path/$c]}"
  done
  [[ $path == bare ]] && bench_stop_server || "$root/server/deploy/run-stack.sh" stop "$work/stack" >/dev/null
  [[ $path == bare ]] && start_bare "$server" || start_stack "$server"
  for c in $connections; do
    report "$path" "$c" board "$(drive board-public.lua "$c")"
    report "$path" "$c" score "$(drive score.lua "$c")"
    report_paced "$path" "$c" "$(drive score.lua "$c" "${paced_rate[$path/$c]}")"
  done
  [[ $path == bare ]] && bench_stop_server || "$root/server/deploy/run-stack.sh" stop "$work/stack" >/dev/null
}

measure bare
[[ "${ZARNIVAN_BENCH_NGINX:-1}" == 1 ]] && measure nginx
"$bench" rank --db "$db" --devices "$devices"
