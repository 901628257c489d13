#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demo game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
if [ -x "$root/build/bin/TorvikVelMarant" ]; then
  exec bash "$root/scripts/start-demo.sh" "$@"
fi
# Until the game program exists, the demo runs on the script runtime alone.
exec "$root/build/bin/jsb_test_runner" --root "$root/demo" "$root/demo/main.js"
