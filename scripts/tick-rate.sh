#!/usr/bin/env bash
# The race's ticks per second on the golden replay's input, with our build of
# Bullet and with Debian's library, in turns (five rounds each, medians), so
# that both see the same machine. Usage: scripts/tick-rate.sh [TURNS]
set -euo pipefail
cd "$(dirname "$0")/.."
turns=${1:-3}
scripts/build.sh kr_tick_rate kr_tick_rate_debian >/dev/null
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
