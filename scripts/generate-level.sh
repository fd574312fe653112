#!/usr/bin/env bash
# Rebuilds the level generator and rewrites the level data in place
# (Scene/ Objects/ Materials/ Textures/ Sounds/). Pass --preview DIR to also get PNG
# views of the map and the textures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh levelgen
rm -rf Scene Objects Materials Textures Sounds
build/tools/levelgen/levelgen . "$@"
