#!/bin/sh
# Records the golden replay anew: the autopilot drives three laps on the
# shipped level through the game's own recorder. Writes
# tests/data/replays/three-laps.krr and the lines a replay of it prints
# (three-laps.txt). Needed only when the rules or the level change.
set -eu
cd "$(dirname "$0")/.."
scripts/build.sh unit_tests
scripts/with-display.sh build/tests/unit_tests --gtest_also_run_disabled_tests \
    --gtest_filter='GoldenReplay.DISABLED_Record'
cat tests/data/replays/three-laps.txt
