#!/bin/bash
# Fuzzes every parser:  scripts/fuzz.sh [SECONDS]   (default 60)
#
# Builds the libFuzzer targets with clang, ASan and UBSan in build/fuzz/build
# (apart from the main build, whose mktxf makes the seed fonts), then runs
# every target at once, FUZZ_WORKERS processes each (default 2), for SECONDS
# seconds. Corpora stay in build/fuzz/<target>/corpus and grow from run to
# run; each worker's log and any crashing input go to build/fuzz/<target>/.
# Prints per target the executions, each worker's executions per second and
# the corpus size. Fails on any crash, leak, timeout or sanitizer report.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
duration=${1:-60}
workers=${FUZZ_WORKERS:-2}
targets="txf_fuzz f0_fuzz txf_text_fuzz txf_utf8_fuzz txf_layout_fuzz txf_style_fuzz"
fuzz="$root/build/fuzz"

"$root/scripts/deps.sh"
[ -f "$root/build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target mktxf --parallel 6 >/dev/null
cmake -DFUZZ_SOURCE_DIR="$root/tests/fuzz" -DFUZZ_BINARY_DIR="$fuzz" \
  -DCLANGXX="$(command -v clang++)" -DMKTXF="$root/build/tools/mktxf/mktxf" \
  -DSTEP=build -DJOBS=6 -P "$root/tests/fuzz/run_fuzzer.cmake" >/dev/null

pids=""
for target in $targets; do
  mkdir -p "$fuzz/$target/corpus"
  rm -f "$fuzz/$target"/worker-*.log
  for worker in $(seq 1 "$workers"); do
    "$fuzz/build/$target" -max_total_time="$duration" -max_len=4096 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$fuzz/$target/" \
      "$fuzz/$target/corpus" "$fuzz/$target/seeds" \
      >"$fuzz/$target/worker-$worker.log" 2>&1 &
    pids="$pids $!"
  done
done

failed=0
for pid in $pids; do
  wait "$pid" || failed=1
done

# A final statistic of a worker's log; 0 when the worker died before printing it.
stat() {
  value=$(sed -n "s/^stat::$1: *//p" "$2")
  echo "${value:-0}"
}
total=0
printf '%-14s %14s  %-28s %8s\n' target executions "exec/s per worker" corpus
for target in $targets; do
  executions=0
  rates=""
  for log in "$fuzz/$target"/worker-*.log; do
    if grep -qE 'ERROR: |runtime error|SUMMARY: ' "$log"; then
      echo "fuzz: a report in $log:" >&2
      grep -m 5 -E 'ERROR: |runtime error|SUMMARY: ' "$log" >&2 || true
      failed=1
    fi
    executions=$((executions + $(stat number_of_executed_units "$log")))
    rates="$rates $(stat average_exec_per_sec "$log")"
  done
  total=$((total + executions))
  printf '%-14s %14s  %-28s %8s\n' "$target" "$executions" "${rates# }" \
    "$(find "$fuzz/$target/corpus" -type f | wc -l)"
done
echo "total executions: $total in ${duration}s"
if [ "$failed" -ne 0 ]; then
  echo "fuzz: FAILED (see the logs in $fuzz/<target>/)" >&2
  exit 1
fi
