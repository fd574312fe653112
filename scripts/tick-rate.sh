#!/usr/bin/env bash
# The race's ticks per second on the golden replay's input, with our build of
# Bullet and with Debian's library, in turns (five rounds each, medians), so
# that both see the same machine. Seconds swing with a busy host; with
# --instructions both run once under callgrind instead, whose count of
# executed instructions (one level load and one pass over the replay) is the
# same whatever else the machine does.
# Usage: scripts/tick-rate.sh [TURNS | --instructions]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh kr_tick_rate kr_tick_rate_debian >/dev/null
if [ "${1:-}" = --instructions ]; then
  for build in ours debian; do
    program=build/bench/kr_tick_rate
    [ "$build" = debian ] && program=build/bench/kr_tick_rate_debian
    count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" "$build" 1 2>&1 |
      sed -nE 's/.*Collected : ([0-9]+).*/\1/p')
    echo "instructions_$build $count"
  done
  exit 0
fi
turns=${1:-3}
ours=()
debian=()
for ((turn = 0; turn < turns; turn++)); do
  ours+=("$(build/bench/kr_tick_rate ours | awk '{print $2}')")
  debian+=("$(build/bench/kr_tick_rate_debian debian | awk '{print $2}')")
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
o=$(median "${ours[@]}")
d=$(median "${debian[@]}")
echo "verify_ticks_per_second_ours $o"
echo "verify_ticks_per_second_debian $d"
awk -v o="$o" -v d="$d" 'BEGIN {printf "ours_to_debian %.3f\n", o / d}'
