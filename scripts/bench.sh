#!/usr/bin/env bash
# Builds the game and its frame benchmark and runs the benchmark on the shipped
# level under an X display (a private Xvfb when DISPLAY is unset). The figures
# are printed and written to build/bench/figures.txt ("key value" lines).
# Extra arguments go to the benchmark, e.g. --frames 60 --starts 9.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh kr_bench kriechrennen
mkdir -p build/bench
scripts/with-display.sh build/bench/kr_bench --out build/bench/figures.txt "$@"
