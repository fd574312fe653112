#!/usr/bin/env bash
# Rebuilds the level generator and rewrites the level data in place
# (Scene/ Objects/ Materials/ Textures/ Sounds/). Pass --preview DIR to also get PNG
# views of the map and the textures.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target levelgen -j2
rm -rf Scene Objects Materials Textures Sounds
build/tools/levelgen/levelgen . "$@"
