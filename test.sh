#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest:
#   1. the unit, GL, level, autopilot, end-to-end and server tests (the server's
#      on SQLite and on a throwaway PostgreSQL of scripts/with-postgres.sh);
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. the fuzz harnesses' smoke runs (clang builds);
#   4. a two-minute soak of the real game.
# Extra arguments go to every ctest call (e.g. -R Lap).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# The leaderboard server's store tests run on SQLite and on PostgreSQL: the
# whole suite runs beside a throwaway PostgreSQL, stopped when it ends.
if [ -z "${KR_TEST_POSTGRES_URL:-}" ]; then
  exec scripts/with-postgres.sh "$0" "$@"
fi
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
passed=0
failed=0
ran=0
retried=()

# Each stage's wall time, printed at the end: the suite is meant to stay under
# twenty minutes on two cores, and this shows where they go.
timings=()
stage_name=""
stage_start=$SECONDS
end_stage() {
  if [ -n "$stage_name" ]; then
    timings+=("$(printf '%5d s  %s' $((SECONDS - stage_start)) "$stage_name")")
  fi
  stage_name=""
}
stage() {
  end_stage
  stage_name=$*
  stage_start=$SECONDS
  printf '\n=== %s\n' "$*"
}

# "TOTAL FAILED" from the summary of the ctest run in $log; nothing without one.
summary_counts() {
  sed -nE 's/.* tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\2 \1/p' "$log" | tail -n 1
}

# Adds the counts of the ctest run in $log to the totals; a run that printed no
# summary (no tests found, or ctest itself failed) counts as one failure unless
# a filter simply matched nothing in this stage.
count_ctest() {
  local status=$1; shift
  local total fails
  if read -r total fails < <(summary_counts); then
    passed=$((passed + total - fails))
    failed=$((failed + fails))
    ran=$((ran + total))
  elif [ $# -gt 0 ] && grep -q 'No tests were found' "$log"; then
    echo "(no test of this stage matches the filter)"
  elif [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
  fi
}

# Runs ctest in a build folder, every test once: a test passes on its first try
# or it has found something. A stage that finds no tests fails (an empty
# discovery is not 0 of 0); with a filter, a stage may match nothing as long as
# some stage does.
run_ctest() {
  local dir=$1; shift
  local status=0
  scripts/with-display.sh ctest --test-dir "$dir" --output-on-failure --no-tests=error \
    -j"$jobs" "$@" 2>&1 | tee "$log" || status=$?
  count_ctest "$status" "$@"
}

# The failed tests of the last ctest run in a folder whose output carries
# LeakSanitizer's tracer signature: the checker itself crashed. Its known cause,
# a dynamic TLS block the runtime sized wrongly, is switched off in
# sanitize/SanitizerDefaults.cpp; a crash of any other cause is retried once
# and named.
tracer_crashes() {
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); tracer = 0; next }
    /Tracer caught signal|LeakSanitizer has encountered a fatal error/ { tracer = 1 }
    /^Test Failed/ { if (tracer) print name }
  ' "$1/Testing/Temporary/LastTest.log" 2>/dev/null || true
}

# As run_ctest; then a test that failed with the tracer's signature, and only
# such a test, runs once more, and the summary names it. Every other failure
# stands.
run_ctest_retrying_tracer_crashes() {
  local dir=$1; shift
  run_ctest "$dir" "$@"
  local crashed=()
  mapfile -t crashed < <(tracer_crashes "$dir")
  [ ${#crashed[@]} -gt 0 ] || return 0
  local pattern
  pattern=$(printf '%s\n' "${crashed[@]}" | sed 's/[][\.*^$+?(){}|/]/\\&/g' | paste -sd '|')
  echo "LeakSanitizer's tracer crashed in: ${crashed[*]}; these run once more"
  retried+=("${crashed[@]}")
  scripts/with-display.sh ctest --test-dir "$dir" --output-on-failure -R "^($pattern)\$" 2>&1 | tee "$log" || true
  # The first run counted them as failed; what passes now moves over.
  local total fails
  if read -r total fails < <(summary_counts); then
    passed=$((passed + total - fails))
    failed=$((failed - (total - fails)))
  fi
}

stage "build"
scripts/build.sh

stage "tests"
run_ctest build "$@"

stage "tests with AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh --asan
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest_retrying_tracer_crashes build-asan "$@"

stage "fuzz smoke runs"
# install-deps.sh installs clang: without it the fuzz stage fails instead of vanishing.
if command -v clang++ >/dev/null; then
  scripts/build.sh --fuzz
  run_ctest build-fuzz "$@"
else
  echo "no clang++: the fuzz harnesses cannot be built"
  failed=$((failed + 1))
fi

if [ $# -eq 0 ]; then
  stage "soak smoke run (2 minutes)"
  if scripts/soak.sh 2 build/kriechrennen; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
fi

if [ $# -gt 0 ] && [ "$ran" -eq 0 ]; then
  echo "no test matches: $*"
  failed=$((failed + 1))
fi

end_stage
printf '\nTime per stage:\n'
printf '%s\n' "${timings[@]}"

if [ ${#retried[@]} -gt 0 ]; then
  printf '\nRun twice after a crash of LeakSanitizer'"'"'s tracer: %s\n' "${retried[*]}"
fi
printf '\n%s passed, %s failed\n' "$passed" "$failed"
[ "$failed" -eq 0 ]
