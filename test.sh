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

stage() { printf '\n=== %s\n' "$*"; }

# Runs ctest in a build folder and adds its counts to the totals. A stage that
# finds no tests fails (an empty discovery is not 0 of 0); with a filter, a stage
# may match nothing as long as some stage does.
run_ctest() {
  local dir=$1; shift
  local status=0
  # Two retries: under load a GL context can fail to open, and LeakSanitizer's
  # tracer now and then crashes while the game's audio and driver threads exit
  # (once twice in a row for the same test). A real fault fails all three tries.
  scripts/with-display.sh ctest --test-dir "$dir" --output-on-failure --no-tests=error --repeat until-pass:3 \
    -j"$jobs" "$@" 2>&1 | tee "$log" || status=$?
  local summary
  summary=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -n 1 || true)
  if [ -n "$summary" ]; then
    local total fails
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    fails=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$summary")
    passed=$((passed + total - fails))
    failed=$((failed + fails))
    ran=$((ran + total))
  elif [ $# -gt 0 ] && grep -q 'No tests were found' "$log"; then
    echo "(no test of this stage matches the filter)"
  elif [ $status -ne 0 ]; then
    failed=$((failed + 1))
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
  run_ctest build-asan "$@"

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

printf '\n%s passed, %s failed\n' "$passed" "$failed"
[ "$failed" -eq 0 ]
