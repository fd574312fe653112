#!/usr/bin/env bash
# No fused multiply-add instruction in the race's libraries of a build: with
# exact flags and without the player's -march, the compiler cannot emit one.
# Usage: no-fused-multiply-add.sh LIBRARY.a...
set -euo pipefail
[ $# -gt 0 ] || { echo "no library named" >&2; exit 1; }
total=0
for library in "$@"; do
  [ -s "$library" ] || { echo "$library is missing" >&2; exit 1; }
  count=$(objdump -d "$library" | grep -Ec '\svfn?m(add|sub)[0-9]*[a-z]*\s' || true)
  echo "$library: $count fused multiply-adds"
  total=$((total + count))
done
[ "$total" -eq 0 ]
