#!/usr/bin/env bash
# Plays the real game under X for MINUTES with random driving and option keys,
# then quits with Escape. Fails on a crash, a non-zero exit, a GL error line,
# a bind bookkeeping message, a "Shader ... failed" line, a key that xdotool
# could not send, fewer frames than MIN_FPS (default 1) a second or a gap of
# more than 15 s without a frame (frames are counted by a preloaded library
# that wraps the buffer swap), polygon offset keys ('-', '.') that leave no
# line on the console, or resident memory that grows by more than 5% after the
# first minute (runs shorter than two minutes skip that check).
#   scripts/soak.sh [MINUTES] [GAME_BINARY]     (default 2 minutes, build/kriechrennen)
set -euo pipefail
script=$(realpath "$0")
minutes=${1:-2}
[[ "$minutes" =~ ^[1-9][0-9]*$ ]] || { echo "soak: MINUTES must be a whole number, got '$minutes'"; exit 1; }
# The binary is named relative to the caller's folder; the game runs from the repo root.
binary=$(realpath -m "${2:-$(dirname "$script")/../build/kriechrennen}")
cd "$(dirname "$script")/.."
[ -x "$binary" ] || { echo "soak: no game binary at $binary (build first)"; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  exec scripts/with-display.sh "$script" "$minutes" "$binary"
fi

min_fps=${MIN_FPS:-1}
longest_gap_allowed=15
log=$(mktemp -d)
pid=
# Never leave the game running behind an interrupted soak.
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$log"' EXIT
cc -shared -fPIC -O2 -o "$log/count-frames.so" scripts/count-frames.c -ldl
FRAME_COUNT_FILE="$log/frames" LD_PRELOAD="$log/count-frames.so" "$binary" >"$log/out" 2>"$log/err" &
pid=$!

frames() {
  local drawn
  drawn=$(tr -d ' \n' 2>/dev/null <"$log/frames" || true)
  echo "${drawn:-0}"
}

window=$(timeout 120 xdotool search --sync --name Kriechrennen | head -n 1) || {
  echo "soak: the game window did not appear"; cat "$log/err"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
# Memory is read from the process that owns the window: the binary may be a wrapper.
game_pid=$(xdotool getwindowpid "$window" 2>/dev/null || echo $pid)

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$game_pid/status" 2>/dev/null || echo 0; }

# A key that cannot be sent counts against the run, unless the game has gone
# (that failure is reported on its own).
send_failures=0
send() {
  xdotool "$1" --window "$window" "${@:2}" 2>/dev/null && return 0
  kill -0 $pid 2>/dev/null && send_failures=$((send_failures + 1))
  return 0
}

# Option keys (never Escape or Q: those end the run) and driving keys.
option_keys=(c r F2 F3 F4 F5 F8 F9 v b o l m minus period)
steer_keys=(Left Right)
RANDOM=4711
start=$(date +%s)
end=$((start + minutes * 60))
baseline=0
peak=0
actions=0
offset_presses=0
last_frames=0
last_frame_time=$start
longest_gap=0
while [ "$(date +%s)" -lt "$end" ]; do
  kill -0 $pid 2>/dev/null || break
  now=$(date +%s)
  drawn=$(frames)
  if [ "$drawn" -gt "$last_frames" ]; then
    last_frames=$drawn
    last_frame_time=$now
  elif [ "$drawn" -gt 0 ] && [ $((now - last_frame_time)) -gt "$longest_gap" ]; then
    longest_gap=$((now - last_frame_time))
  fi
  rss=$(rss_kb)
  if [ "$baseline" -eq 0 ] && [ $((now - start)) -ge 60 ]; then baseline=$rss; fi
  if [ "$baseline" -gt 0 ] && [ "$rss" -gt "$peak" ]; then peak=$rss; fi

  held=(Up)
  [ $((RANDOM % 3)) -eq 0 ] && held+=("${steer_keys[RANDOM % 2]}")
  [ $((RANDOM % 5)) -eq 0 ] && held+=(Control_L)
  [ $((RANDOM % 9)) -eq 0 ] && held=(Down)
  [ $((RANDOM % 11)) -eq 0 ] && held+=(space)
  send keydown "${held[@]}"
  sleep "0.$((RANDOM % 9 + 1))"
  send keyup "${held[@]}"
  if [ $((RANDOM % 4)) -eq 0 ]; then
    # Held a moment: '-' and '.' are polled once a frame (sticky keys keep a
    # press that falls between two polls), the others act on the press.
    option=${option_keys[RANDOM % ${#option_keys[@]}]}
    send keydown "$option"
    sleep 0.3
    send keyup "$option"
    case $option in minus | period) offset_presses=$((offset_presses + 1)) ;; esac
  fi
  actions=$((actions + 1))
done

alive=1
kill -0 $pid 2>/dev/null || alive=0
quit_on_escape=1
if [ $alive -eq 1 ]; then
  # Escape is polled once a frame: a quick tap can fall between two polls of a
  # slow frame, so it stays down until the game has gone.
  send keydown Escape
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  xdotool keyup --window "$window" Escape 2>/dev/null || true
  if kill -0 $pid 2>/dev/null; then quit_on_escape=0; kill -9 $pid; fi
fi
status=0
wait $pid || status=$?
pid=

failures=()
[ $alive -eq 1 ] || failures+=("the game ended before the soak did (exit $status)")
[ $quit_on_escape -eq 1 ] || failures+=("the game did not quit on Escape within 20 s")
[ $status -eq 0 ] || failures+=("exit code $status")
[ "$(tail -n 1 "$log/out")" = "Spiel beendet!" ] || failures+=("last line is not \"Spiel beendet!\"")
grep -q '^GL: ' "$log/err" && failures+=("GL error lines: $(grep -c '^GL: ' "$log/err")")
grep -qE 'schon gebunden|nicht gebunden' "$log/out" && failures+=("bind bookkeeping messages: $(grep -cE 'schon gebunden|nicht gebunden' "$log/out")")
grep -qE '^Shader .*failed' "$log/out" && failures+=("shader failures: $(grep -E '^Shader .*failed' "$log/out" | sort | uniq -c | tr -s ' ' | paste -sd ',')")
[ $send_failures -eq 0 ] || failures+=("xdotool could not send $send_failures key actions")
drawn=$(frames)
elapsed=$(($(date +%s) - start))
fps=$(awk -v f="$drawn" -v s="$elapsed" 'BEGIN { printf "%.1f", (s > 0 ? f / s : 0) }')
awk -v f="$fps" -v m="$min_fps" 'BEGIN { exit !(f < m) }' && failures+=("only $drawn frames in $elapsed s ($fps a second, at least $min_fps wanted)")
[ "$longest_gap" -le "$longest_gap_allowed" ] || failures+=("no frame for $longest_gap s")
# Every press of '-' or '.' moves the shadow polygon offset and says so.
offset_lines=$(grep -c '^polygonoffsetA: ' "$log/out" || true)
[ "$offset_lines" -ge "$offset_presses" ] || failures+=("$offset_presses presses of '-'/'.' but $offset_lines polygon offset lines")
growth=0
if [ "$baseline" -gt 0 ]; then
  growth=$(awk -v b="$baseline" -v p="$peak" 'BEGIN { printf "%.1f", (p - b) * 100 / b }')
  awk -v g="$growth" 'BEGIN { exit !(g > 5) }' && failures+=("resident memory grew by $growth%")
  memory="RSS after 1 min ${baseline} kB, peak after ${peak} kB (+$growth%)"
else
  memory="RSS not checked (no sample after the first minute)"
fi

echo "soak: $minutes min, $actions key actions, $drawn frames ($fps a second, longest gap ${longest_gap} s), $offset_presses offset key presses with $offset_lines offset lines, $memory"
if [ ${#failures[@]} -gt 0 ]; then
  printf 'soak FAILED: %s\n' "${failures[@]}"
  echo "--- stderr:"; tail -n 20 "$log/err"
  exit 1
fi
echo "soak passed"
