#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for MINUTES (default 10).
# Usage: scripts/fuzz.sh [MINUTES] [READER...]   readers: material object scene tga wav record replay centre facts sound run server board outbox http ghost
# (tga: the texture decoder; wav: the sound reader; record: the records store; replay: the replay reader;
# centre: the track's centre line that rescues use; sound: the sound system on a sound file;
# run: a replay or record played through the session, the records and the world's sound;
# ghost: a record file or a board's lap proved for a ghost, as --geist and the chooser take it).
# New inputs collect in build-fuzz/fuzz/corpus-<reader>, crashes in
# build-fuzz/fuzz/artifacts-<reader>/, the log in build-fuzz/fuzz/<reader>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
shift || true
readers=("$@")
[ ${#readers[@]} -gt 0 ] || readers=(material object scene tga wav record replay centre facts sound run server board outbox http ghost)

scripts/build.sh --fuzz "${readers[@]/#/fuzz_}"

status=0
for reader in "${readers[@]}"; do
  out=build-fuzz/fuzz
  mkdir -p "$out/corpus-$reader" "$out/artifacts-$reader"
  echo "== $reader: $minutes minute(s)"
  if ! "$out/fuzz_$reader" -max_total_time=$((minutes * 60)) -timeout=10 -print_final_stats=1 \
      -dict="fuzz/dict/$reader.dict" -artifact_prefix="$out/artifacts-$reader/" \
      "$out/corpus-$reader" "fuzz/corpus/$reader" >"$out/$reader.log" 2>&1; then
    echo "   FOUND A CRASH: see $out/$reader.log and $out/artifacts-$reader/"
    status=1
  fi
  grep -E '^#[0-9]+.*DONE|^stat::number_of_executed_units|^stat::peak_rss_mb' "$out/$reader.log" | sed 's/^/   /' || true
  echo "   corpus: $(ls "$out/corpus-$reader" | wc -l) inputs"
done
exit $status
