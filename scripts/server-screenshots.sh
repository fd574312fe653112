#!/usr/bin/env bash
# Screenshots of the leaderboard's pages in a real browser (Chromium, headless):
# a server on a temporary store with its author runs, filled with five true
# variants of the golden lap under names of several scripts (the golden lap
# itself is the author's and refused), the front page, the track's page, a
# lap's page and a player's page at desktop and phone width. Checks that the
# pages hold the names, the map, the line and the author row, and writes
# doc/screenshots/bestenliste-*.png.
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
[ "$(submit "Schnecke" a "$record")" = "409 " ] || { echo "the author's lap was taken as a player's" >&2; exit 1; }
for i in 1 2 3 4 5; do submit "${names[$((i - 1))]}" "$i" "$work/variants/variante-$i.rekord"; done
echo
lap=$(curl -sS "$base/api/v1/strecken/$level/bestenliste" | sed -nE 's/.*"id":([0-9]+).*/\1/p' | head -1)

chromium_run() {  # ARGS...: each run with a fresh profile
  local profile
  profile=$(mktemp -d "$work/chromium-XXXXXX")
  timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync --user-data-dir="$profile" \
    --hide-scrollbars "$@" 2>/dev/null
}
mkdir -p doc/screenshots
chromium_run --dump-dom "$base/" >"$work/front.html"
chromium_run --dump-dom "$base/strecke/Inselrunde" >"$work/level.html"
chromium_run --dump-dom "$base/runde/$lap" >"$work/lap.html"
shot() {  # NAME WIDTH HEIGHT PATH
  chromium_run --window-size="$2,$3" --screenshot="$work/$1.png" "$base$4"
}
shot front 1100 1400 /
shot front-phone 390 1500 /
shot level 1100 1200 /strecke/Inselrunde
shot level-phone 390 1300 /strecke/Inselrunde
shot lap 1100 1900 "/runde/$lap"
shot lap-phone 390 1700 "/runde/$lap"
shot player 1100 700 "/fahrer/J%C3%BCrgen"
for page in front level; do
  for name in "${names[@]}"; do
    grep -q "<td class=\"name\"><a href=\"/fahrer/[^\"]*\">$name</a></td>" "$work/$page.html" ||
      { echo "$page: no row of $name" >&2; exit 1; }
  done
done
for track in Inselrunde Passstrasse Kuestenbogen Waldpfad; do
  grep -q ">$track</a></h2>" "$work/front.html" || { echo "front: no $track" >&2; exit 1; }
done
grep -q '<g class="tor">' "$work/level.html" && grep -q '<g class="linie"' "$work/level.html" &&
  grep -q '<tr class="autor">' "$work/level.html" || { echo "level: no map, line or author row" >&2; exit 1; }
grep -q '<h2>Geschwindigkeit</h2>' "$work/lap.html" && grep -q '<h2>Abstand zu ' "$work/lap.html" ||
  { echo "lap: no curves" >&2; exit 1; }
# The desktop at half size, as the game's screenshots; the phone as it is.
convert "$work/front.png" -resize 50% doc/screenshots/bestenliste.png
cp "$work/front-phone.png" doc/screenshots/bestenliste-start-telefon.png
convert "$work/level.png" -resize 60% doc/screenshots/bestenliste-strecke.png
cp "$work/level-phone.png" doc/screenshots/bestenliste-telefon.png
convert "$work/lap.png" -resize 60% doc/screenshots/bestenliste-runde.png
cp "$work/lap-phone.png" doc/screenshots/bestenliste-runde-telefon.png
convert "$work/player.png" -resize 60% doc/screenshots/bestenliste-fahrer.png
echo "doc/screenshots/bestenliste*.png: ${#names[@]} players, lap $lap"
