#!/usr/bin/env bash
# Regenerates the pictures of every track and of the track chooser:
#   doc/screenshots/<track>-start.png   the snail on the start, as the race begins
#   doc/screenshots/<track>-above.png   the free camera (C) turned down and raised above the start
#   doc/screenshots/chooser.png         Tab's chooser over the paused race (records set on two tracks)
#   doc/screenshots/chooser-wide.png    the same on a 21:9 window
# The game runs on its own Xvfb with a temporary data folder; the golden
# replays of tracks 1 and 3 set their records, so the chooser shows times.
# Usage: scripts/track-screenshots.sh [DRAG [RISE]]   (DRAG: pixels the free camera is dragged down, default 40:
# about straight down; RISE: seconds S is held to back it up into the sky, default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
drag=${1:-40}
rise=${2:-8}
scripts/build.sh kriechrennen >/dev/null

source scripts/screenshot-display.sh

./build/kriechrennen --verify tests/data/replays/three-laps.krr >/dev/null
./build/kriechrennen --strecke track3 --verify tests/data/replays/track3.krr >/dev/null

# start NAME [ARGS...]: the game started with ARGS, its window focused at 1024 x 768; sets $window.
start() {
  local name=$1
  shift
  ./build/kriechrennen "$@" >"$work/$name.out" 2>&1 &
  game=$!
  for _ in $(seq 300); do grep -q "Los gehts" "$work/$name.out" && break; sleep 0.2; done
  window=$(xdotool search --sync --name Kriechrennen | head -n 1)
  xdotool windowfocus --sync "$window" windowsize --sync "$window" 1024 768
  sleep 6  # the snail settles on the road
}

# keep NAME [WIDTH HEIGHT]: the screen's top left corner, at half size and few colours.
keep() {
  local name=$1 width=${2:-1024} height=${3:-768}
  import -window root -crop "${width}x${height}+0+0" "$work/$name.png"
  convert "$work/$name.png" -resize 50% -colors 128 "doc/screenshots/$name.png"
  echo "doc/screenshots/$name.png"
}

quit() {
  xdotool key Escape
  wait "$game" || true
  game=""
}

# The free camera turned down in steps of 4 pixels and backed up with S. The
# pointer is in place before the button goes down and held still before it is
# let go, since the last drag step keeps turning the camera after the release.
look_from_above() {
  xdotool key c
  xdotool mousemove --window "$window" 512 384
  sleep 1.5
  xdotool mousedown 1
  sleep 0.5
  for _ in $(seq $((drag / 4))); do
    xdotool mousemove_relative -- 0 4
    sleep 0.5
  done
  sleep 2
  xdotool mouseup 1
  sleep 1
  xdotool keydown s
  sleep "$rise"
  xdotool keyup s
  sleep 2
}

for scene in Scene/*.scene; do
  track=$(basename "$scene" .scene)
  start "$track" --strecke "$track"
  keep "$track-start"
  look_from_above
  keep "$track-above"
  quit
done

start chooser
xdotool key Tab
sleep 3
keep chooser
xdotool windowsize --sync "$window" 1280 548
sleep 3
keep chooser-wide 1280 548
quit
