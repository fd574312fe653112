#!/usr/bin/env bash
# Load on the leaderboard server, on 127.0.0.1 only, bounded in count and time:
#   - board reads: wrk, 64 connections, 10 s, on the JSON board and the front page (p50, p99);
#   - verified submissions a second: VARIANTS distinct true records of the golden
#     lap sent by CLIENTS clients at once;
#   - the time to prove the golden record (in process, and as one submission);
#   - a lap's page, made anew for every request: wrk with 1 and 8 connections, 5 s.
# The server runs on a temporary SQLite store (or, with --postgres, on a
# throwaway PostgreSQL through scripts/with-postgres.sh); nothing else is touched.
# Usage: scripts/server-load.sh [--postgres] [VARIANTS [CLIENTS]]   (defaults 200, 8)
# KR_LOAD_BUILD=DIR takes the programs from DIR (DIR/kriechrennen,
# DIR/kriechrennen-server, DIR/bench/kr_server_load) instead of building
# build/: an older state copied aside, measured in turns with the current one.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--postgres" ]; then
  shift
  [ -n "${KR_TEST_POSTGRES_URL:-}" ] || exec scripts/with-postgres.sh "$0" --postgres "$@"
  store=postgres
else
  store=sqlite
fi
variants=${1:-200}
clients=${2:-8}
[ "$variants" -le 2000 ] || { echo "höchstens 2000 Einsendungen" >&2; exit 2; }

scripts/install-deps.sh
bin=${KR_LOAD_BUILD:-build}
[ -n "${KR_LOAD_BUILD:-}" ] || scripts/build.sh kriechrennen kriechrennen-server kr_server_load >/dev/null

work=$(mktemp -d /tmp/kr-server-load-XXXXXX)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The golden record: the game's --verify of the golden replay with records on.
XDG_DATA_HOME="$work/game" "$bin/kriechrennen" --verify tests/data/replays/three-laps.krr >/dev/null
record=$(find "$work/game" -name '*.rekord' | head -1)
[ -n "$record" ] || { echo "--verify schrieb kein Rekord" >&2; exit 1; }

options=(--port 0 --einsendungen 100000 --warteschlange 256)
# Every lap comes from 127.0.0.1: no limit of driving time per address either,
# and wrk reads with 64 connections from there (a build without these limits
# has no such options).
if "$bin/kriechrennen-server" --help 2>/dev/null | grep -q -- --prueftakte; then
  options+=(--prueftakte 999999999 --verbindungen 64)
fi
# The golden record is the author's lap of track 1, which a server with its
# author runs refuses as a player's: this one has none, so that the figures
# measure a lap proved and stored as before.
if "$bin/kriechrennen-server" --help 2>/dev/null | grep -q -- --autoren; then
  options+=(--autoren "$work/keine-autorenrunden")
fi
if [ $store = postgres ]; then
  db="kr_load_$$"
  psql -q "$KR_TEST_POSTGRES_URL" -c "CREATE DATABASE $db"
  options+=(--datenbank "${KR_TEST_POSTGRES_URL%/*}/$db")
else
  options+=(--daten "$work/store")
fi
XDG_DATA_HOME="$work/xdg" "$bin/kriechrennen-server" "${options[@]}" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 600); do
  grep -q "lauscht auf" "$work/server.log" && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.1
done
port=$(sed -nE 's|.*lauscht auf http://127\.0\.0\.1:([0-9]+)/.*|\1|p' "$work/server.log")
[ -n "$port" ] || { cat "$work/server.log" >&2; exit 1; }
level=$(sed -nE 's/^Strecke track1 \(Fingerabdruck ([0-9a-f]+)\)$/\1/p' "$work/server.log")

echo "store $store"
echo "cores $(nproc)"
echo "load_before $(cut -d' ' -f1 /proc/loadavg)"
"$bin/bench/kr_server_load" "$port" "$record" "$variants" "$clients"

# Board reads on a board of VARIANTS + 1 players.
reads() {
  local name=$1 url=$2
  wrk -t2 -c64 -d10s --latency "$url" >"$work/wrk.txt"
  echo "${name}_requests_per_second $(awk '/Requests\/sec/ {print $2}' "$work/wrk.txt")"
  echo "${name}_p50 $(awk '$1 == "50%" {print $2}' "$work/wrk.txt")"
  echo "${name}_p99 $(awk '$1 == "99%" {print $2}' "$work/wrk.txt")"
  echo "${name}_errors $(awk '/Non-2xx|Socket errors/ {print}' "$work/wrk.txt" | tr '\n' ' ')"
}
# A server runs for days; its first seconds under 64 connections pay once for
# threads serving their first request (their stacks, their heaps), which put
# 15 ms into the p99 of a 10 s round. One round of 3 s first, not counted.
wrk -t2 -c64 -d3s "http://127.0.0.1:$port/api/v1/strecken/$level/bestenliste?anzahl=10" >/dev/null
reads board_json "http://127.0.0.1:$port/api/v1/strecken/$level/bestenliste?anzahl=10"
reads front_page "http://127.0.0.1:$port/"
# A lap's page is made for every request (never kept): its map, line, curves
# and splits against the record, alone (one connection) and with 8 at once.
lap=$(curl -sS "http://127.0.0.1:$port/api/v1/strecken/$level/bestenliste?anzahl=2" | sed -nE 's/.*"id":([0-9]+).*/\1/p' | head -1)
if [ -n "$lap" ] && [ "$(curl -sS -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/runde/$lap")" = 200 ]; then
  lap_reads() {
    local name=$1 connections=$2
    wrk -t1 -c"$connections" -d5s --latency "http://127.0.0.1:$port/runde/$lap" >"$work/wrk.txt"
    echo "${name}_requests_per_second $(awk '/Requests\/sec/ {print $2}' "$work/wrk.txt")"
    echo "${name}_p50 $(awk '$1 == "50%" {print $2}' "$work/wrk.txt")"
    echo "${name}_p99 $(awk '$1 == "99%" {print $2}' "$work/wrk.txt")"
  }
  echo "lap_page_bytes $(curl -sS "http://127.0.0.1:$port/runde/$lap" | wc -c)"
  lap_reads lap_page_1 1
  lap_reads lap_page_8 8
fi
echo "load_after $(cut -d' ' -f1 /proc/loadavg)"
