#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb when
# DISPLAY is unset (CI has none).
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi

# Xvfb picks a free display number itself (-displayfd) and writes it once it
# accepts clients. A number chosen here by looking for lock files raced with a
# second run starting at the same moment: the later Xvfb found the number taken
# and quit, its tests ran on the other run's server, and lost their display
# (glfwInit failed) when that run ended.
number_file=$(mktemp)
exec {number_fd}>"$number_file"
#
# -noreset: by default the server resets itself whenever its last client
# leaves. A test connecting in that moment had its half-made connection closed
# (glfwInit failed, 9 in 600 pairs of short clients); and each reset costs time
# (the 600 clients took 23 s with resets, 5 s without).
Xvfb -displayfd "$number_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec {number_fd}>&-
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 300); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
number=$(head -n 1 "$number_file")
[ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
"$@"
