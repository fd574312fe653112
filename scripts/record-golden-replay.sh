#!/bin/sh
# Records the golden replays anew: the autopilot drives three laps on every
# track through the game's own recorder. Writes
# tests/data/replays/three-laps.krr (track 1), track2.krr, track3.krr,
# track4.krr and the lines a replay of each prints (.txt beside it), and
# copies each as its track's author run (Autoren/trackN.krr), whose best lap
# the leaderboard server shows as the author time. Needed only when the rules
# or a level change.
set -eu
cd "$(dirname "$0")/.."
scripts/build.sh unit_tests
scripts/with-display.sh build/tests/unit_tests --gtest_also_run_disabled_tests \
    --gtest_filter='GoldenReplay.DISABLED_Record'
cp tests/data/replays/three-laps.krr Autoren/track1.krr
for n in 2 3 4; do cp tests/data/replays/track$n.krr Autoren/track$n.krr; done
cat tests/data/replays/three-laps.txt tests/data/replays/track[0-9].txt
