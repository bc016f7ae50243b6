#!/usr/bin/env bash
# A local game server for development, kept beside the game's data.
#
#   local-server.sh start DATA_DIR SERVER_BINARY
#       Starts zarnivan-server on a free loopback port with its SQLite database
#       in DATA_DIR, unless the one started there before still answers, and
#       points the game at it by writing DATA_DIR/server.txt. Prints "started"
#       when it started one, "running" when it found one, "skipped" when
#       DATA_DIR/server.txt points somewhere else (left alone) or there is no
#       server binary.
#   local-server.sh stop DATA_DIR
#       Stops the server started there, if it still runs.
set -euo pipefail

usage() {
  echo "usage: $0 start DATA_DIR SERVER_BINARY | stop DATA_DIR" >&2
  exit 2
}

[[ $# -ge 2 ]] || usage
action=$1
data=$2
pid_file=$data/local-server.pid
log_file=$data/local-server.log
url_file=$data/server.txt

# The pid we recorded, if that process is still our server.
recorded_pid() {
  [[ -f $pid_file ]] || return 1
  local pid
  pid=$(<"$pid_file")
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  [[ -r /proc/$pid/cmdline ]] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q 'zarnivan-server' || return 1
  echo "$pid"
}

# Whether the server at http://127.0.0.1:PORT answers its health probe.
healthy() {
  local port=$1 line=""
  { exec 3<>"/dev/tcp/127.0.0.1/$port"; } 2>/dev/null || return 1
  printf 'GET /healthz HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
  IFS= read -r -t 3 line <&3 || true
  exec 3<&-
  [[ $line == *" 200 "* ]]
}

local_port() {
  [[ -f $url_file ]] || return 1
  local text
  text=$(tr -d '[:space:]' <"$url_file")
  [[ $text =~ ^http://127\.0\.0\.1:([0-9]+)$ ]] || return 1
  echo "${BASH_REMATCH[1]}"
}

start() {
  local binary=${1:-}
  mkdir -p "$data"
  if [[ -s $url_file ]] && ! local_port >/dev/null; then
    echo "local-server: $url_file points elsewhere; no local server started" >&2
    echo skipped
    return 0
  fi
  if port=$(local_port) && recorded_pid >/dev/null && healthy "$port"; then
    echo running
    return 0
  fi
  if [[ -z $binary || ! -x $binary ]]; then
    echo "local-server: no server binary at '${binary}'; the game runs offline" >&2
    echo skipped
    return 0
  fi

  local out=$data/local-server.out
  : >"$out"
  setsid "$binary" --listen 127.0.0.1:0 --db "sqlite:$data/local-server.db" >"$out" 2>>"$log_file" </dev/null &
  local pid=$!
  echo "$pid" >"$pid_file"
  local port=""
  for _ in $(seq 100); do
    if [[ $(<"$out") =~ listening\ on\ http://127\.0\.0\.1:([0-9]+) ]]; then
      port=${BASH_REMATCH[1]}
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $port ]]; then
    echo "local-server: the server did not start; see $log_file" >&2
    kill "$pid" 2>/dev/null || true
    rm -f "$pid_file"
    echo skipped
    return 0
  fi
  printf 'http://127.0.0.1:%s\n' "$port" >"$url_file"
  echo started
}

stop() {
  local pid
  if pid=$(recorded_pid); then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -f "$pid_file"
}

case $action in
  start) start "${3:-}" ;;
  stop) stop ;;
  *) usage ;;
esac
