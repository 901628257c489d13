#!/usr/bin/env bash
# Packs the demo game into the game program's resource root and starts the game program on it.
# The program in build/bin/ reads its resources from build/Resources/ (a bin/ folder beside the
# game's Resources folder). Without a display the game runs under Xvfb.
#   scripts/start-demo.sh [game options: --log, --log=FILE, --console, --profile=NAME, --server=ADDR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
game="$build/bin/TorvikVelMarant"
pack="$build/bin/qz_asset_pack"
resources="$build/Resources"

for tool in "$game" "$pack"; do
  if [ ! -x "$tool" ]; then
    echo "start-demo: $tool is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done

# A fresh store each time, so no file of an older demo is left behind. The demo's key
# (demo/asset.key) is the demo's own setting and protects nothing; it travels with the store.
staging="$resources.new.$$"
trap 'rm -rf "$staging"' EXIT
"$pack" --key-file "$root/demo/asset.key" "$root/demo" "$staging"
rm -rf "$resources"
mv "$staging" "$resources"
echo "start-demo: demo packed into $resources"

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "start-demo: no display and no xvfb-run; install xvfb or run on a desktop" >&2
    exit 1
  fi
  echo "start-demo: no display (DISPLAY is empty): running the game under Xvfb (xvfb-run); stop it with Ctrl+C"
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$game" "$@"
fi
exec "$game" "$@"
