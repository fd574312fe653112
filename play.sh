#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from this folder,
# where its data folders (Scene/ Objects/ Materials/ Textures/ Shader/) live.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh kriechrennen
exec scripts/with-display.sh build/kriechrennen "$@"
