#!/usr/bin/env bash
# Configures and builds one of the three build folders, so that every script
# builds a folder the same way and none undoes another's work:
#   build/       RelWithDebInfo: the game, the tests, the benchmark, the generator
#   build-asan/  the same with AddressSanitizer and UndefinedBehaviorSanitizer, less the benchmark
#   build-fuzz/  the libFuzzer harnesses alone, built with clang
# Usage: scripts/build.sh [--asan | --fuzz] [TARGET...]   (no target: everything)
# Parallel jobs: CMAKE_BUILD_PARALLEL_LEVEL if set, otherwise one per core.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=build
options=()
case "${1:-}" in
  --asan) folder=build-asan; options=(-DKR_SANITIZE=ON); shift ;;
  --fuzz) folder=build-fuzz; options=(-DKR_TESTS=OFF -DKR_TOOLS=OFF); export CC=clang CXX=clang++; shift ;;
esac

targets=()
for target in "$@"; do targets+=(--target "$target"); done

# ccache keeps every object it compiled: a fresh clone, another worktree or the
# next ./test.sh compiles only what changed. Paths are taken relative to the
# checkout and the build folder is left out of the hash, so two checkouts share
# their objects.
# The settings travel in the launcher, so a plain `cmake --build` uses them too.
if command -v ccache >/dev/null; then
  # The precompiled headers are cacheable only with their sloppiness allowed.
  launcher="env;CCACHE_BASEDIR=$PWD;CCACHE_NOHASHDIR=1"
  launcher+=";CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache"
  options+=("-DCMAKE_C_COMPILER_LAUNCHER=$launcher" "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher")
  ccache --max-size=8G >/dev/null
fi

# Always the same build type and options for a folder: a changed cache entry
# would make the next build recompile everything.
cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$folder" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
