#!/usr/bin/env bash
# Installs what is missing, builds the game, the leaderboard server and the
# verifier (the README starts both from build/ right after this), and starts the game from this
# folder, where its data folders (Scene/ Objects/ Materials/ Textures/ Shader/) live.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh kriechrennen kriechrennen-server kriechrennen-pruefen
exec scripts/with-display.sh build/kriechrennen "$@"
