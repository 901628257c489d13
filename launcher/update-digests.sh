#!/usr/bin/env bash
# Rewrites updater-digests.txt from the updater files of a game folder (the ones that ship).
# Usage: launcher/update-digests.sh <game folder>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
game=${1:?usage: $0 <game folder holding updater/>}
files=(updater/OstrelUpdateHost updater/worker.mjs updater/core.mjs updater/pc-asset-codec.mjs
       updater/settings.json updater/NODE-LICENSE.txt)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
sed -n '/^#/p' "$here/updater-digests.txt" >"$out"
for f in "${files[@]}"; do
  if [ ! -f "$game/$f" ] || [ -L "$game/$f" ]; then
    echo "missing or not a plain file: $game/$f" >&2
    exit 1
  fi
  d=$(sha256sum "$game/$f" | cut -d' ' -f1)
  printf '%s  %s\n' "$d" "$f" >>"$out"
done
cp "$out" "$here/updater-digests.txt"
echo "updated $here/updater-digests.txt"
