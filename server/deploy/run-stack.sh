#!/usr/bin/env bash
# Starts or stops the production shape on loopback: nginx with TLS in front of two or more zarnivan-server
# processes on one database (a throwaway PostgreSQL cluster unless ZARNIVAN_STACK_DB names one).
# Usage: run-stack.sh start STATE_DIR | run-stack.sh stop STATE_DIR
# start writes STATE_DIR/stack.env: STACK_URL (https://127.0.0.1:PORT), STACK_CA (the self-signed certificate,
# made at start), STACK_SERVERS (the servers' own http addresses), STACK_DB.
# Settings (environment):
#   ZARNIVAN_STACK_INSTANCES  server processes (default 2)
#   ZARNIVAN_STACK_DB         database URL for every process (default: a cluster of scripts/pg-start.sh)
#   ZARNIVAN_STACK_EXEMPT     addresses nginx never rate-limits, space-separated (load tests: 127.0.0.1)
#   ZARNIVAN_STACK_CPUS       a taskset core list for nginx and the servers (benchmarks)
#   ZARNIVAN_STACK_WORKERS    nginx worker processes (default 2)
#   ZARNIVAN_STACK_PLAIN=1    nginx also listens without TLS on another loopback port, same limits (STACK_PLAIN_URL),
#                             for test clients that speak plain HTTP
#   ZARNIVAN_STACK_SERVER_ARGS  more options for every server process
#   ZARNIVAN_STACK_SERVER_BIN  the program run as each server (default: zarnivan-server; benchmarks run their floor)
#   ZARNIVAN_BUILD_DIR        where zarnivan-server was built (default build/)
set -euo pipefail
action=${1:?usage: run-stack.sh start|stop STATE_DIR}
state=${2:?usage: run-stack.sh start|stop STATE_DIR}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

stop_stack() {
  [[ -d "$state" ]] || return 0
  if [[ -f "$state/nginx.pid" ]]; then
    local pid
    pid=$(cat "$state/nginx.pid")
    kill -QUIT "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    rm -f "$state/nginx.pid"
  fi
  if [[ -f "$state/nginx-temp" ]]; then
    local temp
    temp=$(cat "$state/nginx-temp")
    case "$temp" in /tmp/zarnivan-nginx.* | "$state/tmp") rm -rf "$temp" ;; esac
    rm -f "$state/nginx-temp"
  fi
  for file in "$state"/server-*.pid; do
    [[ -f "$file" ]] || continue
    local pid
    pid=$(cat "$file")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    rm -f "$file"
  done
  [[ -f "$state/pg/pg.env" ]] && "$root/scripts/pg-stop.sh" "$state/pg" >/dev/null
  rm -f "$state/stack.env"
  return 0
}

if [[ "$action" == stop ]]; then
  stop_stack
  echo "run-stack: stopped"
  exit 0
fi
[[ "$action" == start ]] || { echo "usage: run-stack.sh start|stop STATE_DIR" >&2; exit 2; }

build=${ZARNIVAN_BUILD_DIR:-$root/build}
server=${ZARNIVAN_STACK_SERVER_BIN:-$build/server/zarnivan-server}
nginx=$(command -v nginx || echo /usr/sbin/nginx)
[[ -x "$server" ]] || { echo "run-stack: build zarnivan-server in $build first" >&2; exit 1; }
[[ -x "$nginx" ]] || { echo "run-stack: nginx is not installed (apt-get install nginx)" >&2; exit 1; }
command -v openssl >/dev/null || { echo "run-stack: openssl is not installed" >&2; exit 1; }

mkdir -p "$state"
stop_stack
trap 'echo "run-stack: start failed; stopping what started" >&2; stop_stack' ERR
instances=${ZARNIVAN_STACK_INSTANCES:-2}
pin=()
[[ -n "${ZARNIVAN_STACK_CPUS:-}" ]] && pin=(taskset -c "$ZARNIVAN_STACK_CPUS")

db=${ZARNIVAN_STACK_DB:-}
if [[ -z "$db" ]]; then
  "$root/scripts/pg-start.sh" "$state/pg" >/dev/null
  db=$(sed -n 's/^PG_URL=//p' "$state/pg/pg.env")
fi

# A certificate for 127.0.0.1 and localhost, made afresh at every start: ECDSA P-256, as a real host should have
# (a handshake signs with it; RSA 2048 costs many times more CPU per handshake).
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj "/CN=localhost" \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
  -keyout "$state/tls.key" -out "$state/tls.crt" 2>/dev/null
chmod 600 "$state/tls.key"

read -r -a extra <<<"${ZARNIVAN_STACK_SERVER_ARGS:-}"
servers=()
for i in $(seq 1 "$instances"); do
  "${pin[@]}" "$server" --listen 127.0.0.1:0 --db "$db" --trust-proxy --instances "$instances" "${extra[@]}" \
    >"$state/server-$i.out" 2>"$state/server-$i.log" &
  echo $! >"$state/server-$i.pid"
  port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's/.*listening on http:\/\/[^ ]*:\([0-9]*\) .*/\1/p' "$state/server-$i.out")
    [[ -n "$port" ]] && break
    kill -0 "$(cat "$state/server-$i.pid")" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n "$port" ]] || { echo "run-stack: server $i did not start:" >&2; cat "$state/server-$i.log" >&2; false; }
  servers+=("127.0.0.1:$port")
done

exempt=""
for address in ${ZARNIVAN_STACK_EXEMPT:-}; do exempt+="        $address 1;\n"; done
upstreams=""
for s in "${servers[@]}"; do upstreams+="        server $s max_fails=3 fail_timeout=5s;\n"; done
# nginx's workers write large bodies to temporary files; as root they run as www-data, which may not reach STATE_DIR.
if [[ $(id -u) -eq 0 ]]; then
  temp=$(mktemp -d /tmp/zarnivan-nginx.XXXXXX)
  chown www-data "$temp"
else
  temp=$state/tmp
  mkdir -p "$temp"
fi
echo "$temp" >"$state/nginx-temp"

started=""
for _ in $(seq 1 20); do
  port=$((20000 + RANDOM % 40000))
  plain_port=$((port + 1))
  plain_listen=""
  [[ "${ZARNIVAN_STACK_PLAIN:-}" == 1 ]] && plain_listen="\n        listen 127.0.0.1:$plain_port;"
  conf=$state/nginx.conf
  sed -e "s|^user .*# stack:.*|$([[ $(id -u) -eq 0 ]] && echo 'user www-data;')|" \
      -e "s|^worker_processes .*|worker_processes ${ZARNIVAN_STACK_WORKERS:-2};|" \
      -e "s|^pid .*|pid $state/nginx.pid;|" \
      -e "s|^error_log .*|error_log $state/nginx-error.log warn;|" \
      -e "s|\(_temp_path\) /var/lib/nginx/zarnivan-\([a-z]*\);.*|\1 $temp/\2;|" \
      -e "s|^ *# stack: exempt addresses|$exempt|" \
      -e "/# stack: servers/d" \
      -e "s|^\( *\)upstream zarnivan {|&\n$upstreams|" \
      -e "s|listen 443 ssl;.*|listen 127.0.0.1:$port ssl;$plain_listen|" \
      -e "s|ssl_certificate /.*|ssl_certificate $state/tls.crt;|" \
      -e "s|ssl_certificate_key /.*|ssl_certificate_key $state/tls.key;|" \
      "$here/nginx.conf" >"$conf"
  if "${pin[@]}" "$nginx" -p "$state" -c "$conf" -e "$state/nginx-error.log" 2>>"$state/nginx-start.log"; then
    for _ in $(seq 1 50); do [[ -s "$state/nginx.pid" ]] && break; sleep 0.1; done
    started=$port
    break
  fi
done
[[ -n "$started" ]] || { echo "run-stack: nginx did not start:" >&2; cat "$state/nginx-start.log" >&2; false; }

url=https://127.0.0.1:$started
for _ in $(seq 1 100); do
  curl -sf --cacert "$state/tls.crt" "$url/healthz" >/dev/null && break
  sleep 0.1
done
curl -sf --cacert "$state/tls.crt" "$url/healthz" >/dev/null || { echo "run-stack: no answer through nginx" >&2; false; }
trap - ERR

cat >"$state/stack.env" <<ENV
STACK_URL=$url
STACK_PLAIN_URL=$([[ "${ZARNIVAN_STACK_PLAIN:-}" == 1 ]] && echo "http://127.0.0.1:$plain_port")
STACK_CA=$state/tls.crt
STACK_SERVERS=$(IFS=,; echo "${servers[*]}")
STACK_DB=$db
ENV
echo "run-stack: nginx on $url in front of ${servers[*]}"
