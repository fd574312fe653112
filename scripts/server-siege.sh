#!/usr/bin/env bash
# The attacks a hostile outsider makes on the leaderboard server, with the
# figures of the server's goals; on 127.0.0.1 only, bounded in count and time:
#   - 350 idle, slow-header and huge-body connections from 50 addresses, held
#     open (reopened when closed): /gesund p50 / p99 meanwhile, and an honest
#     lap's answer and time;
#   - declared bodies of 5 MB and 10^12 bytes, Expect: 100-continue with 2 MiB;
#   - ambiguous requests (Content-Length twice or not a number, with
#     Transfer-Encoding, folded lines);
#   - more connections from one address than it may hold;
#   - four addresses sending true 15-minute runs that never finish their lap,
#     and an honest lap meanwhile;
#   - with --postgres: the database frozen (SIGSTOP) and resumed, and laps sent
#     as two files at once to two servers on the one database;
#   - board reads with wrk, 64 connections.
# The servers run on a temporary store (--postgres: a throwaway PostgreSQL
# through scripts/with-postgres.sh). --kurz is the suite's short round: 3 s of
# crowd, 4 pairs, and on the PostgreSQL the suite runs with (KR_TEST_POSTGRES_URL)
# when there is one, without freezing it (other tests use it meanwhile; the
# server tests freeze a relay of their own instead).
# The figures are not judged here; what is judged is behaviour: the honest lap
# answered, every ambiguous request refused, no lap stored twice, and every
# request to a frozen store answered 503. Exit 1 when one is not.
# Usage: scripts/server-siege.sh [--kurz] [--postgres] [PAIRS]   (PAIRS default 40, --kurz 4)
# KR_SIEGE_SERVER=PROGRAM besieges another build of the server (its tools
# and the game come from build/).
set -euo pipefail
cd "$(dirname "$0")/.."

short=0
store=sqlite
arguments=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --kurz) short=1; shift ;;
    --postgres) store=postgres; shift ;;
    *) break ;;
  esac
done
[ $short = 1 ] && [ -n "${KR_TEST_POSTGRES_URL:-}" ] && store=postgres
if [ $store = postgres ] && [ -z "${KR_TEST_POSTGRES_URL:-}" ]; then
  exec scripts/with-postgres.sh "$0" "${arguments[@]}"
fi
pairs=${1:-$([ $short = 1 ] && echo 4 || echo 40)}
[ "$pairs" -le 1000 ] || { echo "höchstens 1000 Paare" >&2; exit 2; }

if [ -z "${KR_SIEGE_SKIP_BUILD:-}" ]; then
  scripts/build.sh kriechrennen kriechrennen-server kr_server_load >/dev/null
fi
server_program=${KR_SIEGE_SERVER:-build/kriechrennen-server}

work=$(mktemp -d /tmp/kr-server-siege-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The golden record (the game's --verify of the golden replay), laps of their
# own made from it as pairs of files, and a costly run.
XDG_DATA_HOME="$work/game" build/kriechrennen --verify tests/data/replays/three-laps.krr >/dev/null
record=$(find "$work/game" -name '*.rekord' | head -1)
[ -n "$record" ] || { echo "--verify schrieb kein Rekord" >&2; exit 1; }
mkdir -p "$work/pairs"
build/bench/kr_server_load --paare "$record" $((pairs + 2)) "$work/pairs"
build/bench/kr_server_load --teuer "$record" "$work/costly.rekord"

options=(--port 0)
# 64 connections an address: wrk reads the boards with 64 from 127.0.0.1
# (a build without the cap has no such option).
if "$server_program" --help 2>/dev/null | grep -q -- --verbindungen; then options+=(--verbindungen 64); fi
# The laps are made from the golden run, whose laps are the author laps that a
# server reading its author runs refuses: this one reads none.
if "$server_program" --help 2>/dev/null | grep -q -- --autoren; then
  mkdir -p "$work/keine-autorenrunden"
  options+=(--autoren "$work/keine-autorenrunden")
fi
if [ $store = postgres ]; then
  db="kr_siege_$$"
  psql -q "$KR_TEST_POSTGRES_URL" -c "CREATE DATABASE $db"
  options+=(--datenbank "${KR_TEST_POSTGRES_URL%/*}/$db")
else
  options+=(--daten "$work/store")
fi

# Starts a server; its port in the variable named by $1.
start_server() {
  local log="$work/server-$1.log"
  XDG_DATA_HOME="$work/xdg" "$server_program" "${options[@]}" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 600); do
    grep -q "lauscht auf" "$log" && break
    kill -0 "${pids[-1]}" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.1
  done
  printf -v "$1" '%s' "$(sed -nE 's|.*lauscht auf http://127\.0\.0\.1:([0-9]+)/.*|\1|p' "$log")"
}
start_server port
level=$(sed -nE 's/^Strecke track1 \(Fingerabdruck ([0-9a-f]+)\)$/\1/p' "$work/server-port.log")

siege=(python3 scripts/server-siege.py --port "$port" --record "$record" --pairs "$work/pairs"
       --costly "$work/costly.rekord")
[ $short = 1 ] && siege+=(--seconds 3)
if [ $store = postgres ]; then
  start_server second_port
  siege+=(--second-port "$second_port")
  [ $short = 1 ] || siege+=(--postgres-data "$KR_TEST_POSTGRES_DATA")
fi

echo "store $store"
echo "server $server_program"
echo "cores $(nproc)"
echo "load_before $(cut -d' ' -f1 /proc/loadavg)"
"${siege[@]}" | tee "$work/figures.txt"

# Board reads, after a round of 2 s to warm the server up.
wrk -t2 -c64 -d2s "http://127.0.0.1:$port/api/v1/strecken/$level/bestenliste?anzahl=10" >/dev/null
wrk -t2 -c64 -d$([ $short = 1 ] && echo 3 || echo 10)s --latency \
  "http://127.0.0.1:$port/api/v1/strecken/$level/bestenliste?anzahl=10" >"$work/wrk.txt"
echo "board_reads_per_second $(awk '/Requests\/sec/ {print $2}' "$work/wrk.txt")"
echo "board_reads_p50 $(awk '$1 == "50%" {print $2}' "$work/wrk.txt")"
echo "board_reads_p99 $(awk '$1 == "99%" {print $2}' "$work/wrk.txt")"
echo "board_reads_errors $(awk '/Non-2xx|Socket errors/ {print}' "$work/wrk.txt" | tr '\n' ' ')"
echo "submissions_logged $(grep -c ' ms$' "$work/server-port.log" || true)"
echo "load_after $(cut -d' ' -f1 /proc/loadavg)"

# Behaviour, not speed.
figure() { awk -v name="$1" '$1 == name {print $2}' "$work/figures.txt"; }
faults=()
[ "$(figure crowd_honest_lap_status)" = 201 ] || faults+=("the honest lap in the crowd was not answered 201")
[ "$(figure costly_honest_lap_status)" = 201 ] || faults+=("the honest lap among costly runs was not answered 201")
refused=$(figure strict_refused_with_400)
[ "${refused%/*}" = "${refused#*/}" ] || faults+=("ambiguous requests accepted: $refused refused")
[ -z "$(figure pairs_stored_twice)" ] || [ "$(figure pairs_stored_twice)" = 0 ] || faults+=("laps stored twice")
if grep -q '^frozen_' "$work/figures.txt" && grep '^frozen_' "$work/figures.txt" | grep -qv ' 503 in '; then
  faults+=("a request to the frozen store not answered 503")
fi
for fault in "${faults[@]}"; do echo "FEHLER: $fault"; done
[ ${#faults[@]} -eq 0 ]
