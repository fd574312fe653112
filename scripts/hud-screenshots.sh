#!/usr/bin/env bash
# Regenerates the pictures of the HUD texts over the sky and over the
# road, doc/screenshots/hud-sky.png and doc/screenshots/hud-road.png, and the
# HUD on a 21:9 window, doc/screenshots/hud-wide.png.
# The game runs on its own Xvfb with a record in a temporary data folder (so
# "Rekord" shows), the FPS and object-count texts on and paused ("Pause" in
# the middle); the free camera (C, dragged with the left mouse button) looks
# up into the sky or down onto the road behind the texts.
# Usage: scripts/hud-screenshots.sh [PIXELS]   (PIXELS: how far to drag down, default 40: about straight down; up five times as far)
set -euo pipefail
cd "$(dirname "$0")/.."
drag=${1:-40}
scripts/build.sh kriechrennen >/dev/null

source scripts/screenshot-display.sh

# The golden replay's laps set the record.
./build/kriechrennen --verify tests/data/replays/three-laps.krr >/dev/null

# shoot NAME DY [WIDTH HEIGHT]: the window resized to WIDTH x HEIGHT (default
# 1024 x 768), the free camera dragged DY pixels down (negative: up), in steps
# of 4 pixels. The pointer is in place before the button goes down (else the
# first step is the jump to it), and it is held still before it is let go,
# since the last drag step keeps turning the camera after the release.
shoot() {
  local name=$1 dy=$2 width=${3:-1024} height=${4:-768} step=4
  ./build/kriechrennen >"$work/$name.out" 2>&1 &
  game=$!
  for _ in $(seq 300); do grep -q "Los gehts" "$work/$name.out" && break; sleep 0.2; done
  local window
  window=$(xdotool search --sync --name Kriechrennen | head -n 1)
  xdotool windowfocus --sync "$window" windowsize --sync "$window" "$width" "$height"
  sleep 6  # the snail settles on the road
  [ "$dy" -lt 0 ] && step=-4
  [ "$dy" -ne 0 ] && xdotool key c
  xdotool mousemove --window "$window" $((width / 2)) $((height / 2))
  sleep 1.5
  if [ "$dy" -ne 0 ]; then
    xdotool mousedown 1
    sleep 0.5
    for _ in $(seq $((dy / step))); do
      xdotool mousemove_relative -- 0 "$step"
      sleep 0.5
    done
    sleep 2
    xdotool mouseup 1
  fi
  sleep 1
  xdotool key F2 o p
  sleep 3
  import -window root -crop "${width}x${height}+0+0" "$work/$name.png"
  xdotool key Escape
  wait "$game" || true
  game=""
  # Half size, few colours: small enough to keep in the repository.
  convert "$work/$name.png" -resize 50% -colors 128 "doc/screenshots/$name.png"
  echo "doc/screenshots/$name.png"
}

shoot hud-sky $((-5 * drag))
shoot hud-road "$drag"
shoot hud-wide 0 1280 548
