#!/usr/bin/env bash
# Installs what is missing, builds everything twice (normal, and with the sanitizers) and runs
# every test against both builds. Warnings are errors here.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" -DTVM_WERROR=ON
BUILD_DIR="$root/build-asan" BUILD_TYPE=Debug bash "$root/scripts/build.sh" -DTVM_SANITIZE=ON -DTVM_WERROR=ON

cd "$root/build"
ctest --output-on-failure -j "$(nproc)" --timeout 900

# The same tests on the sanitizer build. Its programs, children included, write every finding to
# sanitizer-reports/ (tests/sanitizers/sanitizer_defaults.cpp), so a finding fails the run even
# where a test only looks at an exit code.
cd "$root/build-asan"
reports="$root/build-asan/sanitizer-reports"
mkdir -p "$reports"
find "$reports" -mindepth 1 -delete
status=0
ctest --output-on-failure -j "$(nproc)" --timeout 900 || status=$?

# The fuzzers, briefly, on their committed corpora (the script fuzzer on the sanitizer build).
bash "$root/scripts/fuzz.sh" 20 || status=$?

if [ -n "$(ls -A "$reports")" ]; then
  for f in "$reports"/*; do
    echo "==== $f"
    cat "$f"
  done
  echo "Sanitizer findings: $(ls "$reports" | wc -l) report(s) in $reports" >&2
  exit 1
fi
exit "$status"
