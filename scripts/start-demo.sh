#!/usr/bin/env bash
# Starts the demo game from the game folder the build lays out (build/game/: the game program in
# bin/, the demo packed into Resources/ with the build's own demo key beside the store). Without a
# display the game runs under Xvfb.
#   scripts/start-demo.sh [game options: --log, --log=FILE, --console, --profile=NAME, --server=ADDR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
game="$build/game/bin/TorvikVelMarant"

for need in "$game" "$build/game/Resources/asset.key"; do
  if [ ! -e "$need" ]; then
    echo "start-demo: $need is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "start-demo: no display and no xvfb-run; install xvfb or run on a desktop" >&2
    exit 1
  fi
  echo "start-demo: no display (DISPLAY is empty): running the game under Xvfb (xvfb-run); stop it with Ctrl+C"
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$game" "$@"
fi
exec "$game" "$@"
