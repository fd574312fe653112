#!/usr/bin/env bash
# Screenshots of the leaderboard's pages in a real browser (Chromium, headless):
# a server on a temporary store, filled with the golden lap and a few true
# variants of it under names of several scripts, the front page and the
# level's page at desktop and phone width. Checks that the pages' table rows
# hold the names and times, and writes doc/screenshots/bestenliste-*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh kriechrennen kriechrennen-server kr_server_load >/dev/null

work=$(mktemp -d /tmp/kr-server-shots-XXXXXX)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

XDG_DATA_HOME="$work/game" build/kriechrennen --verify tests/data/replays/three-laps.krr >/dev/null
record=$(find "$work/game" -name '*.rekord' | head -1)
mkdir -p "$work/variants"
build/bench/kr_server_load --varianten "$record" 5 "$work/variants"

XDG_DATA_HOME="$work/xdg" build/kriechrennen-server --port 0 --daten "$work/store" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 600); do
  grep -q "lauscht auf" "$work/server.log" && break
  sleep 0.1
done
base=$(sed -nE 's|.*lauscht auf (http://127\.0\.0\.1:[0-9]+)/.*|\1|p' "$work/server.log")
level=$(sed -nE 's/^Strecke track1 \(Fingerabdruck ([0-9a-f]+)\)$/\1/p' "$work/server.log")

submit() {  # NAME KEYDIGIT FILE
  curl -sS -o /dev/null -w '%{http_code} ' -H "X-Spieler: $1" -H "X-Spieler-Schluessel: $(printf "$2%.0s" $(seq 64))" \
    --data-binary @"$3" "$base/api/v1/runden"
}
names=("Jürgen" "Аня" "Ελένη" "Ölfuß_3" "Mia-Sophie")
submit "Schnecke" a "$record"
for i in 1 2 3 4 5; do submit "${names[$((i - 1))]}" "$i" "$work/variants/variante-$i.rekord"; done
echo

chromium_run() {  # ARGS...: each run with a fresh profile
  local profile
  profile=$(mktemp -d "$work/chromium-XXXXXX")
  timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync --user-data-dir="$profile" \
    --hide-scrollbars "$@" 2>/dev/null
}
mkdir -p doc/screenshots
chromium_run --dump-dom "$base/" >"$work/front.html"
chromium_run --dump-dom "$base/strecke/$level" >"$work/level.html"
chromium_run --window-size=1100,640 --screenshot="$work/front.png" "$base/"
chromium_run --window-size=390,700 --screenshot="$work/level-phone.png" "$base/strecke/$level"
time_text=$(curl -sS "$base/api/v1/strecken/$level/bestenliste" | sed -nE 's/.*"zeit_text":"([0-9:]+)".*/\1/p' | head -1)
for page in front level; do
  for name in Schnecke "${names[@]}"; do
    grep -q "<td class=\"name\">$name</td><td class=\"zeit\">$time_text</td>" "$work/$page.html" ||
      { echo "$page: no row of $name with $time_text" >&2; exit 1; }
  done
done
# The desktop at half size, as the game's screenshots; the phone as it is.
convert "$work/front.png" -resize 50% doc/screenshots/bestenliste.png
cp "$work/level-phone.png" doc/screenshots/bestenliste-telefon.png
echo "doc/screenshots/bestenliste.png doc/screenshots/bestenliste-telefon.png: rows of ${#names[@]} + 1 players at $time_text"
