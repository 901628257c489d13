#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
# Leak checks run from a second, sanitizer build of the runtime and its checks alone.
BUILD_DIR="$root/build-asan" BUILD_TYPE=Debug bash "$root/scripts/build.sh" -DTVM_SANITIZE=ON -DTVM_LEAK_CHECKS_ONLY=ON
bash "$root/scripts/build.sh" -DTVM_ASAN_BIN_DIR="$root/build-asan/bin"
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
bash "$root/scripts/fuzz.sh" 20
