#!/usr/bin/env bash
# Configures and builds the project into build/ (programs in build/bin/): everything, or only the
# targets named in BUILD_TARGETS (separated by blanks) and what they need.
#   scripts/build.sh [cmake configure options, e.g. -DTVM_WERROR=ON]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do
  targets+=(--target "$t")
done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
