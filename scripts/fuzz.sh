#!/usr/bin/env bash
# Fuzzing: builds the libFuzzer targets of tests/fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (a project of its own, never part of the main build),
# runs each on its committed corpus for a fixed time (default 20 s, at most 4 at once), then the
# script-argument fuzzer (tests/fuzz/script_fuzz.js) for a fixed number of seeded runs under the
# sanitizer build of the test runner when there is one (build-asan/), else the plain one. The
# script runs share the bound classes of every namespace between them (run N takes every Nth
# class), so all are called once per fuzz.sh whatever the number of runs, in about the same time.
# Fails on any crash, sanitizer report or hang, on a call that ends the script without an error the
# script could catch (other than the natives meant to fail silently, listed in the fuzzer), and on a
# native that succeeds with an exception left pending.
#
#   bash scripts/fuzz.sh [SECONDS]      SECONDS per libFuzzer target
#   FUZZ_SCRIPT_RUNS=N                  seeded runs of the script fuzzer (default 3)
#   FUZZ_SCRIPT_ROUNDS=N                passes over every function per run (default 1)
#   FUZZ_SCRIPT_SEED=S                  seed of the first run (default 1; run N has seed S+N-1)
#   FUZZ_NAMESPACES=a,b                 script namespaces to fuzz (default: all bound ones)
#   FUZZ_JOBS=N                         targets run at once (default 4)
#
# A crash leaves its input in build-fuzz/artifacts/; once fixed, that input goes into
# tests/fuzz/corpus/<target>/ as a regression case (every corpus input is run first each time).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-20}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
max_jobs=${FUZZ_JOBS:-4}
script_runs=${FUZZ_SCRIPT_RUNS:-3}
script_rounds=${FUZZ_SCRIPT_ROUNDS:-1}
script_seed=${FUZZ_SCRIPT_SEED:-1}
script_namespaces=${FUZZ_NAMESPACES:-cc,ccui,ccs,sp,jsb,cp,gl}
targets=(asset_store plist_read plist_roundtrip tmx tga emitter properties model_obj model_json particle_script navmesh_set
         manifest skeleton_json armature_json node_graph_json)
failures=0
passes=0

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}

fail() {
  echo "fuzz: FAIL $*"
  failures=$((failures + 1))
}

# ---- libFuzzer targets ----
probe=$(mktemp -d)
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe/p.cpp"
if command -v clang++ >/dev/null && clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  rm -rf "$probe"
  mkdir -p "$build"
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
  if ! cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >"$build/configure.log" 2>&1 ||
     ! cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-12}" >"$build/build.log" 2>&1; then
    tail -n 40 "$build/configure.log" "$build/build.log" 2>/dev/null
    fail "the fuzz targets do not build"
  else
    mkdir -p "$build/artifacts"
    run_target() {
      local t=$1
      local work="$build/corpus/$t"
      mkdir -p "$work"
      # New inputs go to the scratch corpus; the committed one is only read.
      "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "$work" "$root/tests/fuzz/corpus/$t" \
        >"$build/$t.log" 2>&1
    }
    pids=()
    names=()
    for t in "${targets[@]}"; do
      while [ "$(jobs -rp | wc -l)" -ge "$max_jobs" ]; do sleep 0.2; done
      run_target "$t" &
      pids+=($!)
      names+=("$t")
    done
    for i in "${!pids[@]}"; do
      t=${names[$i]}
      if wait "${pids[$i]}"; then
        stats=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/$t.log" | tail -n 1)
        echo "fuzz: $t ran ${seconds}s without a crash: $stats"
        passes=$((passes + 1))
      else
        grep -E 'ERROR|runtime error|fuzz check failed|SUMMARY|Test unit written' "$build/$t.log" | head -n 8
        fail "$t (log: $build/$t.log; reproduce: $build/bin/fuzz_$t ARTIFACT)"
      fi
    done
  fi
else
  rm -rf "$probe"
  echo "fuzz: clang with libFuzzer is not available (packages clang, libclang-rt-14-dev): targets skipped"
fi

# ---- script-argument fuzzer ----
runner="$root/build-asan/bin/jsb_test_runner"
[ -x "$runner" ] || runner="$root/build/bin/jsb_test_runner"
if [ ! -x "$runner" ]; then
  fail "no jsb_test_runner: build the project first"
else
  work="$build/script-work"
  mkdir -p "$work"
  for run in $(seq 0 $((script_runs - 1))); do
    seed=$((script_seed + run))
    out="$work/run-$seed.txt"
    defines=(--define FUZZ_ROUNDS="$script_rounds" --define FUZZ_SEED="$seed" --define FUZZ_SHARE="$run/$script_runs"
             --define FUZZ_NAMESPACES="$script_namespaces")
    ( cd "$work" && timeout 900 "$runner" "${defines[@]}" \
        --define FUZZ_REPORT="$work/report-$seed.txt" "$root/tests/fuzz/script_fuzz.js" >"$out" 2>&1 )
    rc=$?
    # 0: every call made, nothing crashed, no call ended the script without an error other than
    # the natives meant to fail silently (the fuzzer lists them), and none succeeded with an
    # exception left pending.
    if [ "$rc" -eq 0 ]; then
      calls=$(head -n 1 "$work/report-$seed.txt" 2>/dev/null || echo "calls not counted")
      echo "fuzz: script fuzzer seed $seed (share $run/$script_runs of $script_namespaces) under $(basename "$(dirname "$(dirname "$runner")")"): no crash ($calls)"
      passes=$((passes + 1))
    elif [ "$rc" -eq 1 ] && grep -q "ended the script without an error or left one pending" "$out"; then
      sed -n '2,$p' "$work/report-$seed.txt" 2>/dev/null
      fail "script fuzzer seed $seed: calls ended the script without an error it could catch, or left one pending (output: $out)"
    else
      grep -E 'ERROR|runtime error|SUMMARY|#[0-9]+ 0x' "$out" | head -n 12
      # The same seed makes the same calls: once more with a trace names the call that crashed.
      ( cd "$work" && timeout 900 "$runner" "${defines[@]}" \
          --define FUZZ_TRACE="$work/trace-$seed.txt" "$root/tests/fuzz/script_fuzz.js" >/dev/null 2>&1 )
      echo "last call: $(cat "$work/trace-$seed.txt" 2>/dev/null)"
      fail "script fuzzer seed $seed (exit $rc; output: $out)"
    fi
  done
fi

echo "fuzz: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
