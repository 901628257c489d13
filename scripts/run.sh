#!/usr/bin/env bash
# Installs what is missing, builds what the game needs (the game program and the game folder
# build/game/ with the demo packed into it; no tests, no benchmarks) and starts the demo game.
# Options go to the game, e.g. scripts/run.sh --log.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
BUILD_TARGETS="TorvikVelMarant game_folder" bash "$root/scripts/build.sh"
exec bash "$root/scripts/start-demo.sh" "$@"
