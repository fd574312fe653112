#!/usr/bin/env bash
# Regenerates the pictures of the world record in the game: its
# ghost (warm tint) ahead of the snail and the "Welt" lines at the lower left,
# at 4:3 (doc/screenshots/welt.png) and on a 21:9 window
# (doc/screenshots/welt-wide.png); and Tab's chooser with the board's times
# beside the own records, at 4:3 (doc/screenshots/chooser-welt.png) and 21:9
# (doc/screenshots/chooser-welt-wide.png); and the chooser with the board's
# laps of the chosen track, the second chosen to race (doc/screenshots/chooser-geister.png).
# A leaderboard server runs on a temporary store on 127.0.0.1, without author
# runs (the golden replay is track 1's, which a server refuses as a player's
# lap); the golden replay's three laps are recorded by --verify and sent to it,
# the fastest under the name "Jürgen", the others under "Anna" and "Bert"; then
# the game starts with an empty data folder (no own record, so the world
# record's ghost comes out by itself), drives over the line for a moment and pauses.
# Usage: scripts/leaderboard-screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh kriechrennen kriechrennen-server >/dev/null

work=$(mktemp -d)
game=""
server=""
xvfb=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The golden replay's lap is the author's: this server reads no author runs,
# so that it takes it as Jürgen's.
mkdir -p "$work/keine-autorenrunden"
./build/kriechrennen-server --port 0 --daten "$work/store" --autoren "$work/keine-autorenrunden" >"$work/server.out" 2>&1 &
server=$!
for _ in $(seq 600); do grep -q "lauscht auf" "$work/server.out" && break; sleep 0.2; done
board=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.out" | head -n 1)
[ -n "$board" ] || { cat "$work/server.out"; exit 1; }

export XDG_CONFIG_HOME="$work/config"
# Each lap beat the one before it: three records wait in the outbox, as the
# board named is not there. Sent by hand, each under a name of its own.
XDG_DATA_HOME="$work/sender" ./build/kriechrennen --verify tests/data/replays/three-laps.krr \
  --bestenliste http://127.0.0.1:9 --name "Jürgen" --senden | grep "Neuer Rekord"
outbox="$work/sender/kriechrennen/ausgang"
mapfile -t laps < <(ls -tr "$outbox"/*.rekord)  # slowest first
send() {
  curl -sS --fail -X POST --data-binary "@$1" -H "Content-Type: application/octet-stream" \
    -H "X-Spieler: $2" -H "X-Spieler-Schluessel: $3" "$board/api/v1/runden"
  echo
}
jurgen_key=$(sed -n 's/^schluessel //p' "$XDG_CONFIG_HOME/kriechrennen/spieler")
send "${laps[2]}" "Jürgen" "$jurgen_key"
send "${laps[1]}" "Anna" "$(printf 'a%.0s' $(seq 64))"
send "${laps[0]}" "Bert" "$(printf 'b%.0s' $(seq 64))"
rm -rf "$outbox"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"

# shoot NAME WIDTH HEIGHT: a fresh player (no own record) drives over the line
# and pauses while the world record's ghost pulls away.
shoot() {
  local name=$1 width=$2 height=$3
  rm -rf "$work/player"
  start_sized "$work/player" "$name" "$width" "$height"
  grep "Weltrekord:" "$work/$name.out"
  sleep 3
  xdotool keydown Up
  sleep 3
  xdotool keyup Up
  xdotool key p
  sleep 2
  take "$name" "$width" "$height" Escape
}

# start_sized DATA NAME WIDTH HEIGHT: the game on the board with its data in
# DATA, once the world record has come, in a window of that size.
start_sized() {
  local data=$1 name=$2 width=$3 height=$4
  XDG_DATA_HOME="$data" ./build/kriechrennen --bestenliste "$board" >"$work/$name.out" 2>&1 &
  game=$!
  for _ in $(seq 600); do grep -q "Weltrekord:" "$work/$name.out" && break; sleep 0.2; done
  local window
  window=$(xdotool search --sync --name Kriechrennen | head -n 1)
  xdotool windowfocus --sync "$window" windowsize --sync "$window" "$width" "$height"
}

# take NAME WIDTH HEIGHT KEYS...: the screen into doc/screenshots/NAME.png,
# then the keys that end the game.
take() {
  local name=$1 width=$2 height=$3
  shift 3
  import -window root -crop "${width}x${height}+0+0" "$work/$name.png"
  xdotool key "$@"
  wait "$game" || true
  game=""
  convert "$work/$name.png" -resize 50% -colors 128 "doc/screenshots/$name.png"
  echo "doc/screenshots/$name.png"
}

# shoot_chooser NAME WIDTH HEIGHT: the sender, own record and world record
# known, opens the chooser once the board's times have come.
shoot_chooser() {
  local name=$1 width=$2 height=$3
  start_sized "$work/sender" "$name" "$width" "$height"
  sleep 4
  xdotool key Tab
  sleep 2
  take "$name" "$width" "$height" Tab Escape
}

# shoot_board NAME WIDTH HEIGHT: a fresh player opens the chooser once the
# board's laps have come and chooses the second with Right.
shoot_board() {
  local name=$1 width=$2 height=$3
  rm -rf "$work/player"
  start_sized "$work/player" "$name" "$width" "$height"
  sleep 4
  xdotool key Tab
  sleep 3
  xdotool key Right
  sleep 1
  xdotool key Right
  sleep 2
  take "$name" "$width" "$height" Tab Escape
}

shoot welt 1024 768
shoot welt-wide 1280 548
shoot_chooser chooser-welt 1024 768
shoot_chooser chooser-welt-wide 1280 548
shoot_board chooser-geister 1024 768
