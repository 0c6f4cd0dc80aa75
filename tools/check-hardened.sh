#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The hardened checks.  First every test but the end-to-end journeys and the benchmarks, built
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan); then the fuzzers
# (build-fuzz): each replays its committed corpus and runs for a bounded time on a scratch copy
# of it, so that what it finds never lands in the tree.  Exits non-zero on any failing test,
# any sanitizer report and any fuzzer crash, timeout or memory blow-up.
#
#   BH_HARDENED_BUILD  folder that holds build-asan and build-fuzz (default: the checkout)
#   BH_JOBS            parallel build and test jobs (default: 2)
#   BH_FUZZ_SECONDS    how long each fuzzer runs (default: 30, time for a million inputs each)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
builds=${BH_HARDENED_BUILD:-$root}
jobs=${BH_JOBS:-2}
seconds=${BH_FUZZ_SECONDS:-30}
targets=(savedgame highscore settings replay)
started=$SECONDS
failures=()

tools/install-deps.sh
tools/install-deps.sh --hardened

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
asan=$builds/build-asan
cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBH_SANITIZE=ON
cmake --build "$asan" -j"$jobs"
# Each report goes to a file of its own, so that one from a child process or from a test
# that passed anyway is still seen.
reports=$asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
if ! ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:log_path=$reports/asan" \
     UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan" \
     ctest --test-dir "$asan" -E '^(e2e_|bench)' --output-on-failure -j"$jobs"; then
  failures+=("sanitizer tests")
fi
if [ -n "$(ls -A "$reports")" ]; then
  for report in "$reports"/*; do
    echo "---- $report"
    cat "$report"
  done
  failures+=("sanitizer reports")
fi
asan_done=$SECONDS

echo "== Fuzzers"
fuzz=$builds/build-fuzz
cmake -S tests/fuzz -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
cmake --build "$fuzz" -j"$jobs"

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1"
declare -A executed committed grown replayed
for t in "${targets[@]}"; do
  run=$fuzz/run/$t
  rm -rf "$run"
  mkdir -p "$run/corpus" "$run/artifacts"
  cp -R "tests/fuzz/corpus/$t/." "$run/corpus/"
  committed[$t]=$(find "tests/fuzz/corpus/$t" -type f | wc -l)
  # A saved game of the largest board is 30 KB; the others' inputs stay small.
  max_len=()
  [ "$t" = savedgame ] && max_len=(-max_len=32768)
  # Numbers at the edges of their range and the file's own words, which mutation alone is slow to spell.
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")

  echo "-- fuzz_$t: replaying ${committed[$t]} committed inputs"
  if "$fuzz/fuzz_$t" -runs=0 -timeout=5 -rss_limit_mb=2048 -artifact_prefix="$run/artifacts/" \
       "${max_len[@]}" "tests/fuzz/corpus/$t" >"$run/replay.log" 2>&1; then
    replayed[$t]=ok
  else
    replayed[$t]=FAILED
    failures+=("fuzz_$t replay")
    tail -n 60 "$run/replay.log"
  fi

  echo "-- fuzz_$t: fuzzing for ${seconds}s"
  if ! "$fuzz/fuzz_$t" "${dict[@]}" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
         -artifact_prefix="$run/artifacts/" "${max_len[@]}" "$run/corpus" >"$run/fuzz.log" 2>&1; then
    failures+=("fuzz_$t")
    tail -n 60 "$run/fuzz.log"
    echo "The input that failed is in $run/artifacts/:"
    ls -l "$run/artifacts/"
  fi
  executed[$t]=$(awk '/stat::number_of_executed_units/ { print $2 }' "$run/fuzz.log")
  grown[$t]=$(find "$run/corpus" -type f | wc -l)
done

echo
echo "== Summary"
echo "sanitizer build and tests: $((asan_done - started)) s; fuzzers: $((SECONDS - asan_done)) s"
printf '%-20s %-8s %12s %18s\n' target replay executions "corpus (kept->run)"
for t in "${targets[@]}"; do
  printf '%-20s %-8s %12s %18s\n' "fuzz_$t" "${replayed[$t]}" "${executed[$t]:-?}" "${committed[$t]}->${grown[$t]}"
done
if [ ${#failures[@]} -gt 0 ]; then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "All hardened checks passed in $((SECONDS - started)) s."
