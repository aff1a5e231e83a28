#!/usr/bin/env bash
# Preview server against nginx over the same folder on 127.0.0.1, loaded by
# wrk with a small (1 KB) and a large (1 MB) file. Prints requests per second
# of both, their ratio, the 99th-percentile latency and the server CPU time
# per request (which, unlike the rates, does not depend on what else the
# machine is running), at 16 and at 64 connections, alone and beside 300
# stalled readers (clients holding a 6 MB answer they do not read), with the
# machine's load average when each row was measured, and how much of the
# system's TCP memory the stalled readers pin in each server's send queues. nginx runs as many
# workers as the preview server runs event threads. Then hostile clients
# against both (attack.py): 200 idle connections, a flood of 5,000 idle
# connections opened again as soon as they are dropped, 40 clients trickling
# a byte a second, a POST streaming a 10 GB body, and crowds arriving all at
# once (3,000 clients stalled on a 6 MB file; those beside 5,000 idle
# clients reopening, 3,000 slow readers and 2,000 clients pipelining 1 MB
# requests, and 1,000 clients asking for a page whole at once), 2,000 heads
# under way that never end (half a head each, sent again on a new
# connection when ended), and beside
# 300 stalled readers clients whose heads come late but in time (half at
# once and the rest 1.5 s later, 16 pieces 400 ms apart, a 5 KB head in two
# writes); for each, how long a normal request waits meanwhile and
# afterwards, how much the server's memory grows, and how many of the
# attack's requests sent whole got no answer. The arriving crowds, the
# heads under way and the late heads also meet preview servers started
# under a soft and hard limit of 256 and of 1,024 open files, which they
# cannot raise.
#
#   bench/previewserver/run.sh <build dir>
#
# The preview server runs as the environment does on a desktop: started
# with a soft limit of 1,024 open files, which it raises once at its start.
#
# Knobs (environment): BENCH_DURATION (default 5s), BENCH_ROUNDS (3),
# BENCH_THREADS (2), BENCH_CONNECTIONS ("16 64"), BENCH_STALLED ("0 300"),
# BENCH_ATTACK_SECONDS (10). Rates and latencies are the medians of the
# rounds, which take turns. Targets: at least 1.0 of nginx's rate on both
# files at both counts of connections, with and without stalled readers,
# with a 99th percentile no worse than 1.5 times nginx's; the stalled
# readers' send queues within a quarter of the system's TCP memory pressure
# threshold; during and after
# each attack a normal request answered within 1 s, memory growth under 8 MB
# (32 MB for the flood of 5,000 connections, 160 MB for an arriving crowd),
# and every request sent whole answered (its page, or 503 with Retry-After).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: $0 <build dir>}" && pwd)
duration=${BENCH_DURATION:-5s}
threads=${BENCH_THREADS:-2}
connections_list=${BENCH_CONNECTIONS:-16 64}
stalled_list=${BENCH_STALLED:-0 300}
attack_seconds=${BENCH_ATTACK_SECONDS:-10}
rounds=${BENCH_ROUNDS:-3}

nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
# Every figure is a ratio against nginx measured in the same run: without it
# there is nothing to measure against.
if [[ ! -x $nginx_bin ]]; then
  echo "previewserver: skipped, nginx is missing (nginx-light in tools/debian-packages.txt)"
  exit 0
fi
for tool in wrk python3; do
  command -v "$tool" >/dev/null || { echo "previewserver: $tool is missing (tools/debian-packages.txt)" >&2; exit 1; }
done

# The bench program, over the project's libraries as built.
source "$here/../benchlib.sh"
bench_build previewserver "$build"
server_bin=$build/bench/previewserver/vantaro_bench_previewserver

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The served folder: readable by nginx's workers, which drop root.
www=$work/www
mkdir -p "$www"
head -c 1024 /dev/urandom | base64 -w 76 | head -c 1024 > "$www/small.html"
head -c 1048576 /dev/urandom > "$www/large.bin"
head -c 6291456 /dev/urandom > "$www/movie.bin"
chmod -R a+rX "$work"

wait_for_port() {
  local port=$1
  for _ in $(seq 1 200); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    sleep 0.05
  done
  echo "previewserver: nothing listens on port $port" >&2
  return 1
}

# As many nginx workers as the preview server has event threads: one for
# every two processors, two to four.
workers=$(( $(nproc) / 2 ))
workers=$(( workers < 2 ? 2 : workers > 4 ? 4 : workers ))
nginx_port=$("$server_bin" --free-port)
mkdir -p "$work/nginx"
cat > "$work/nginx/nginx.conf" <<CONF
worker_processes $workers;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  tcp_nodelay on;
  keepalive_requests 1000;
  types { text/html html; application/octet-stream bin; }
  default_type application/octet-stream;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    root $www;
  }
}
CONF
"$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
nginx_pid=$!
pids+=($nginx_pid)
wait_for_port "$nginx_port"

# Starts the bench server with the open-files limits of the ulimit options
# given; sets started_pid and started_port.
start_preview() {
  local out
  out=$(mktemp "$work/server.XXXX")
  (ulimit "$@" && exec "$server_bin" "$www" 0) > "$out" &
  started_pid=$!
  pids+=($started_pid)
  for _ in $(seq 1 200); do
    grep -q '^READY' "$out" 2>/dev/null && break
    sleep 0.05
  done
  started_port=$(awk '/^READY/ { print $2 }' "$out")
  [[ -n $started_port ]] || { echo "previewserver: the bench server did not start (ulimit $*)" >&2; exit 1; }
}
start_preview -S -n 1024
server_pid=$started_pid preview_port=$started_port
# The same under limits it cannot raise, for the arriving crowds and the
# heads under way.
start_preview -S -H -n 256
small_pid=$started_pid small_port=$started_port
start_preview -S -H -n 1024
desk_pid=$started_pid desk_port=$started_port

# CPU time (clock ticks) used so far by a process and its children's
# processes (nginx's workers); threads are counted with their process.
cpu_ticks() {
  local pid=$1 total=0 child
  for child in $pid $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
    total=$((total + $(awk '{ print $14 + $15 }' /proc/"$child"/stat 2>/dev/null || echo 0)))
  done
  echo "$total"
}

# Runs wrk against the server of process <pid>; prints "<requests/s> <p99 in
# ms> <errors> <server CPU microseconds per request>". The CPU cost does not
# depend on what else the machine runs, which the rates do.
load() {
  local url=$1 length=$2 pid=$3 connections=$4 out before after
  before=$(cpu_ticks "$pid")
  out=$(wrk -t"$threads" -c"$connections" -d"$length" --timeout 2s --latency "$url")
  after=$(cpu_ticks "$pid")
  awk -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" '
    function ms(v) {
      if (v ~ /us$/) return substr(v, 1, length(v) - 2) / 1000
      if (v ~ /ms$/) return substr(v, 1, length(v) - 2) + 0
      if (v ~ /m$/)  return substr(v, 1, length(v) - 1) * 60000
      if (v ~ /s$/)  return substr(v, 1, length(v) - 1) * 1000
      return v
    }
    /requests in/ { requests = $1 }
    /Requests\/sec:/ { rps = $2 }
    $1 == "99%" { p99 = ms($2) }
    /Non-2xx or 3xx responses:/ { errors += $NF }
    /Socket errors:/ { for (i = 3; i <= NF; i += 2) { v = $(i + 1); gsub(",", "", v); errors += v } }
    END { printf "%s %s %d %.1f\n", rps, p99, errors, (requests > 0 ? ticks * 1000000 / hz / requests : 0) }
  ' <<< "$out"
}

# The median of each column of a file of runs (the errors: their sum).
medians() {
  awk '
    { for (i = 1; i <= NF; ++i) column[i, NR] = $i; errors += $3 }
    END {
      for (i = 1; i <= 4; ++i) {
        n = 0
        for (r = 1; r <= NR; ++r) values[++n] = column[i, r]
        for (a = 1; a <= n; ++a) for (b = a + 1; b <= n; ++b) if (values[b] < values[a]) { t = values[a]; values[a] = values[b]; values[b] = t }
        median[i] = n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
      }
      printf "%s %s %d %s\n", median[1], median[2], errors, median[4]
    }' "$1"
}

# Holds <count> stalled readers on the server at <port> until stop_stalled.
stalled_pids=()
hold_stalled() {
  local port=$1 count=$2 fifo
  fifo=$(mktemp -u "$work/hold.XXXX")
  mkfifo "$fifo"
  python3 "$here/attack.py" --hold "$port" "$count" /movie.bin < "$fifo" > "$fifo.out" &
  stalled_pids+=($!)
  pids+=($!)
  exec {hold_fd}> "$fifo"
  stalled_fds+=($hold_fd)
  for _ in $(seq 1 600); do
    grep -q READY "$fifo.out" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "previewserver: the stalled readers did not get in" >&2
  return 1
}
stalled_fds=()
# Bytes queued in the send buffers of every connection at <port> (its
# clients' answers not yet taken), as the system accounts them in its
# connection tables, orphans included; a row printed twice counted once.
send_queued() {
  local port
  port=$(printf '%04X' "$1")
  awk -v port="$port" '
    function hex(text,   i, value) {
      value = 0
      for (i = 1; i <= length(text); ++i) value = value * 16 + index("0123456789ABCDEF", substr(text, i, 1)) - 1
      return value
    }
    FNR > 1 && $4 != "0A" && substr($2, length($2) - 3) == port { split($5, q, ":"); queued[$2 " " $3] = hex(q[1]) }
    END { for (c in queued) sum += queued[c]; printf "%.0f\n", sum }' /proc/net/tcp /proc/net/tcp6
}
# The share of the system's TCP memory the preview server's answers may
# hold: a quarter of its pressure threshold (tcp_mem's second figure).
tcp_share=$(awk -v page="$(getconf PAGESIZE)" '{ print int($2 * page / 4) }' /proc/sys/net/ipv4/tcp_mem)
stop_stalled() {
  local fd pid
  for fd in "${stalled_fds[@]}"; do exec {fd}>&-; done
  for pid in "${stalled_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  stalled_fds=() stalled_pids=()
}

echo "Preview server vs nginx ($workers workers, as many as the preview server's event threads): wrk -t$threads" \
  "-d$duration, 127.0.0.1, median of $rounds rounds"
printf '%-8s %5s %7s %12s %12s %7s %12s %12s %10s %10s %6s %s\n' file conns stalled "nginx req/s" "ours req/s" ratio \
  "nginx p99" "ours p99" "nginx CPU" "ours CPU" errors load
status=0
for stalled in $stalled_list; do
if ((stalled > 0)); then
  hold_stalled "$nginx_port" "$stalled" || status=1
  hold_stalled "$preview_port" "$stalled" || status=1
  sleep 1
  n_queued=$(send_queued "$nginx_port") o_queued=$(send_queued "$preview_port")
  awk -v n="$n_queued" -v o="$o_queued" -v s="$tcp_share" -v c="$stalled" 'BEGIN {
    printf "TCP memory the %d stalled readers pin in send queues: nginx %.0f MB, ours %.0f MB (its share: %.0f MB)\n",
      c, n / 1048576, o / 1048576, s / 1048576 }'
  if ((o_queued > tcp_share)); then
    echo "  below target: the preview server's send queues should stay within its share of the system's TCP memory"
    status=1
  fi
fi
for connections in $connections_list; do
for file in small.html:1KB large.bin:1MB; do
  name=${file%%:*} label=${file##*:}
  # A short warm-up of each, then the measured runs.
  load "http://127.0.0.1:$nginx_port/$name" 1s "$nginx_pid" "$connections" >/dev/null
  load "http://127.0.0.1:$preview_port/$name" 1s "$server_pid" "$connections" >/dev/null
  # Rounds taking turns, each figure the median of its rounds: a machine
  # busy with something else slows one run, not all of them.
  : > "$work/runs.nginx"
  : > "$work/runs.ours"
  for _ in $(seq 1 "$rounds"); do
    load "http://127.0.0.1:$nginx_port/$name" "$duration" "$nginx_pid" "$connections" >> "$work/runs.nginx"
    load "http://127.0.0.1:$preview_port/$name" "$duration" "$server_pid" "$connections" >> "$work/runs.ours"
  done
  read -r n_rps n_p99 n_err n_cpu < <(medians "$work/runs.nginx")
  read -r o_rps o_p99 o_err o_cpu < <(medians "$work/runs.ours")
  ratio=$(awk -v o="$o_rps" -v n="$n_rps" 'BEGIN { printf "%.2f", (n > 0 ? o / n : 0) }')
  printf '%-8s %5s %7s %12.0f %12.0f %7s %10.2fms %10.2fms %8sus %8sus %6s %s\n' "$label" "$connections" "$stalled" \
    "$n_rps" "$o_rps" "$ratio" "$n_p99" "$o_p99" "$n_cpu" "$o_cpu" "$((n_err + o_err))" "$(cut -d' ' -f1 /proc/loadavg)"
  if ((n_err + o_err > 0)); then
    echo "  failed requests: nginx $n_err, preview server $o_err"
    status=1
  fi
  if awk -v r="$ratio" 'BEGIN { exit !(r < 1.0) }'; then
    echo "  below target: the preview server should reach nginx's rate on $label files at $connections connections" \
      "beside $stalled stalled readers"
  fi
  if awk -v o="$o_p99" -v n="$n_p99" 'BEGIN { exit !(o > 1.5 * n) }'; then
    echo "  below target: the preview server's 99th percentile should be at most 1.5 times nginx's on $label files" \
      "at $connections connections beside $stalled stalled readers"
  fi
done
done
stop_stalled
done

echo
echo "Hostile clients, ${attack_seconds}s each, a normal GET /small.html every 0.5 s meanwhile (every 0.1 s from the"
echo "start of an arriving crowd); ours-256, ours-1024: the preview server under a soft and hard limit of 256 and"
echo "of 1,024 open files"
printf '%-12s %-9s %12s %12s %7s %12s %10s %12s\n' attack server "slowest ms" "median ms" failed "after ms" "RSS +MB" \
  unanswered
attack_out=$work/attack
arriving="idle-5000 under-way arrive-stall arrive-mix late-halves pieces split-5k"
for server in nginx:$nginx_port:$nginx_pid ours:$preview_port:$server_pid ours-256:$small_port:$small_pid \
  ours-1024:$desk_port:$desk_pid; do
  IFS=: read -r label port pid <<< "$server"
  # shellcheck disable=SC2086 # the names of the attacks, one word each
  if ! python3 "$here/attack.py" "$port" "$pid" "$attack_seconds" /small.html \
    $([[ $label == ours-* ]] && echo $arriving) > "$attack_out.$label"; then
    echo "previewserver: the attack on $label did not run" >&2
    status=1
  fi
done
# Each attack's line of each server, ours checked against the targets.
while read -r name _; do
  for label in nginx ours ours-256 ours-1024; do
    read -r _ slowest median failed after grown unanswered < <(grep "^$name " "$attack_out.$label") || continue
    printf '%-12s %-9s %12s %12s %7s %12s %10s %12s\n' "$name" "$label" "$slowest" "$median" "$failed" "$after" \
      "$grown" "$unanswered"
    [[ $label == nginx ]] && continue
    if [[ ${unanswered%%/*} != 0 ]]; then
      echo "  below target: every request sent whole should be answered during $name ($unanswered were not)"
      status=1
    fi
    if awk -v s="$slowest" -v a="$after" -v f="$failed" 'BEGIN { exit !(s >= 1000 || a >= 1000 || f > 0) }'; then
      echo "  below target: a normal request should be answered within 1 s during and after $name"
    fi
    # A flood holds as many connections as the server keeps, each with a
    # little memory of its own; an arriving crowd also the answers read
    # whole that its clients leave unread.
    case $name in
    idle-5000) memory=32 ;;
    arrive-*) memory=160 ;;
    *) memory=8 ;;
    esac
    if awk -v g="$grown" -v m="$memory" 'BEGIN { exit !(g >= m) }'; then
      echo "  below target: the preview server's memory should grow by less than $memory MB during $name"
    fi
  done
done < "$attack_out.nginx"
exit $status
