#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb
# started on a free display number when DISPLAY is unset (CI has none).
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi

for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
: "${display:?no free X display number}"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
# The socket appears before the server answers; a client that comes too early
# gets no display, so wait until one really connects.
for _ in $(seq 100); do
  DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY="$display" xdpyinfo >/dev/null 2>&1 || { echo "Xvfb on $display did not start" >&2; exit 1; }
export DISPLAY="$display"
"$@"
