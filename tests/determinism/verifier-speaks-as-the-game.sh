#!/usr/bin/env bash
# kriechrennen-pruefen proves a file as `kriechrennen --verify` does: the same
# standard output, the same error lines and the same exit code, for runs that
# hold and for files that are refused.
# Usage: verifier-speaks-as-the-game.sh GAME VERIFIER   (run from the checkout)
set -uo pipefail
game=$1
verifier=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 300 tests/data/replays/track3.krr >"$work/cut.krr"
printf 'kein Replay' >"$work/text.krr"

# track option (empty: none) | file
cases=(
  "|tests/data/replays/three-laps.krr"
  "track2|tests/data/replays/track2.krr"
  "|tests/data/replays/track4.krr"
  "|tests/data/replays/old-rules.krr"
  "track3|$work/cut.krr"
  "|$work/text.krr"
  "|$work/missing.krr"
)
status=0
for entry in "${cases[@]}"; do
  track=${entry%%|*}
  file=${entry#*|}
  option=()
  [ -n "$track" ] && option=(--strecke "$track")
  "$game" --verify "$file" --no-records "${option[@]}" >"$work/game.out" 2>"$work/game.err"
  echo "exit $?" >>"$work/game.out"
  "$verifier" --no-records "${option[@]}" "$file" >"$work/verifier.out" 2>"$work/verifier.err"
  echo "exit $?" >>"$work/verifier.out"
  for stream in out err; do
    if ! cmp -s "$work/game.$stream" "$work/verifier.$stream"; then
      echo "$file ${track:+(--strecke $track)}: std$stream differs" >&2
      diff "$work/game.$stream" "$work/verifier.$stream" | head -n 8 >&2
      status=1
    fi
  done
  echo "$file: $(tail -n 1 "$work/game.out")"
done
exit "$status"
