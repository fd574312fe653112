#!/usr/bin/env bash
# Plays the AddressSanitizer build of the game under X for at least FRAMES frames
# (default 300) with every option key toggled on and off again and some driving,
# quits with Escape and fails when LeakSanitizer reports a leak, or when a rule
# of scripts/lsan.supp (the GL driver's libraries) was needed to hide one.
# Frames are counted by a small preloaded library that wraps glfwSwapBuffers.
#   scripts/leakcheck.sh [FRAMES]
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
frames=${1:-300}
[[ "$frames" =~ ^[1-9][0-9]*$ ]] || { echo "leakcheck: FRAMES must be a positive whole number"; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  exec scripts/with-display.sh "$script" "$frames"
fi

scripts/build.sh --asan kriechrennen >/dev/null
binary=$PWD/build-asan/kriechrennen

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT

# The frame counter: every buffer swap stores the running count in a file.
# (The sanitizer build keeps every shared library loaded to the end, so that
# the driver's leftovers keep the names of their libraries.)
cc -shared -fPIC -O2 -o "$work/count_frames.so" scripts/count-frames.c -ldl

count() {
  local drawn
  drawn=$(tr -d ' \n' 2>/dev/null <"$work/frames" || true)
  echo "${drawn:-0}"
}

# ASan must come first among the libraries unless told otherwise; the counter
# has nothing to check.
FRAME_COUNT_FILE="$work/frames" LD_PRELOAD="$work/count_frames.so" \
ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 \
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=1" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$binary" >"$work/out" 2>"$work/err" &
pid=$!

window=$(timeout 300 xdotool search --sync --name Kriechrennen | head -n 1) || {
  echo "leakcheck: the game window did not appear"; cat "$work/err"; exit 1; }

# Keys that are polled once a frame must stay down over several frames.
hold() { # seconds keys...
  local seconds=$1; shift
  xdotool keydown --window "$window" "$@" 2>/dev/null || true
  sleep "$seconds"
  xdotool keyup --window "$window" "$@" 2>/dev/null || true
}
# The option keys go through the key callback, which sees every press.
option_keys=(c r F2 F3 F4 F5 F8 F9 v b o l m)
press_options() {
  for key in "${option_keys[@]}"; do
    xdotool key --window "$window" "$key" 2>/dev/null || true
    sleep 0.5
  done
}

press_options
hold 2 Up
hold 1 Up Left
hold 1 Up Right
hold 1 Up Control_L
hold 1 space
hold 1 minus
hold 1 period
press_options
# Drive on until enough frames are drawn (ASan and a software renderer are slow).
deadline=$(($(date +%s) + 2400))
while [ "$(count)" -lt "$frames" ]; do
  kill -0 $pid 2>/dev/null || break
  [ "$(date +%s)" -lt "$deadline" ] || { echo "leakcheck: fewer than $frames frames in 40 minutes"; break; }
  hold 1 Up
done

quit_on_escape=1
if kill -0 $pid 2>/dev/null; then
  # Polled once a frame: it stays down until the game has gone. Leak checking
  # at exit takes a while under ASan.
  xdotool keydown --window "$window" Escape 2>/dev/null || true
  for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  xdotool keyup --window "$window" Escape 2>/dev/null || true
  if kill -0 $pid 2>/dev/null; then quit_on_escape=0; kill -9 $pid; fi
fi
status=0
wait $pid || status=$?
pid=

drawn=$(count)
echo "leakcheck: $drawn frames drawn, exit code $status"
sed -n '/Suppressions used:/,/^$/p' "$work/err"
failures=()
[ "$drawn" -ge "$frames" ] || failures+=("only $drawn of $frames frames")
[ $quit_on_escape -eq 1 ] || failures+=("the game did not quit on Escape")
[ $status -eq 0 ] || failures+=("exit code $status")
[ "$(tail -n 1 "$work/out")" = "Spiel beendet!" ] || failures+=("last line is not \"Spiel beendet!\"")
grep -q 'ERROR: LeakSanitizer' "$work/err" && failures+=("LeakSanitizer found leaks")
# The driver's modules stay loaded, so its leftovers stay reachable: any rule
# of scripts/lsan.supp that was needed here hid something.
grep -q 'Suppressions used:' "$work/err" && failures+=("suppressions were needed")
grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/err" && failures+=("sanitizer errors")
if [ ${#failures[@]} -gt 0 ]; then
  printf 'leakcheck FAILED: %s\n' "${failures[@]}"
  echo "--- stderr:"; grep -v '^Textur\|^Lade' "$work/err" | head -n 200
  exit 1
fi
echo "leakcheck passed"
