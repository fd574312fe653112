#!/usr/bin/env bash
# Configures and builds one of the three build folders, so that every script
# builds a folder the same way and none undoes another's work:
#   build/       RelWithDebInfo: the game, the tests, the benchmark, the generator
#   build-asan/  the same with AddressSanitizer and UndefinedBehaviorSanitizer, less the benchmark
#   build-fuzz/  the libFuzzer harnesses alone, built with clang
#   build-arm64/ the race alone, cross-compiled for arm64: kriechrennen-pruefen and
#                the determinism tools, run with qemu-aarch64-static -L /usr/aarch64-linux-gnu
#   build-race-VARIANT/  the race alone with another compiler or flags, for the
#                determinism checks: gcc-O0, clang-O3, gcc-native (-O2 -march=native)
# Usage: scripts/build.sh [--asan | --fuzz | --arm64 | --race VARIANT] [TARGET...]
#   (no target: everything)
# Parallel jobs: CMAKE_BUILD_PARALLEL_LEVEL if set, otherwise one per core.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=build
build_type=RelWithDebInfo
options=()
case "${1:-}" in
  --asan) folder=build-asan; options=(-DKR_SANITIZE=ON); shift ;;
  --fuzz) folder=build-fuzz; options=(-DKR_TESTS=OFF -DKR_TOOLS=OFF); export CC=clang CXX=clang++; shift ;;
  --arm64)
    folder=build-arm64
    options=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DKR_RACE_ONLY=ON)
    shift ;;
  --race)
    variant=${2:?"--race needs a variant: gcc-O0, clang-O3 or gcc-native"}
    folder=build-race-$variant
    build_type=None
    case "$variant" in
      gcc-O0) flags=-O0; export CC=gcc CXX=g++ ;;
      clang-O3) flags=-O3; export CC=clang CXX=clang++ ;;
      gcc-native) flags="-O2 -march=native"; export CC=gcc CXX=g++ ;;
      *) echo "Unknown variant $variant: gcc-O0, clang-O3 or gcc-native" >&2; exit 1 ;;
    esac
    options=(-DKR_RACE_ONLY=ON "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags")
    shift 2 ;;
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
cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=$build_type "${options[@]}" >/dev/null
cmake --build "$folder" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
