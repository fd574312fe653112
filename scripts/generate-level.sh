#!/usr/bin/env bash
# Rebuilds the level generator and rewrites the data of every track in place
# (Scene/ Objects/ Materials/ Textures/ Sounds/). Pass --preview DIR to also get a
# PNG top view of each track (DIR/<track>.png) and views of the textures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh levelgen
rm -rf Scene Objects Materials Textures Sounds
build/tools/levelgen/levelgen . "$@"
