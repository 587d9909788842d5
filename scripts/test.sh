#!/bin/sh
# Sets up, builds and runs the whole test suite:
#   scripts/test.sh [--sanitize | --sanitize=thread] [ctest options...]
#
# The window tests start their own X server; no display is needed.
#
# --sanitize builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize/ and runs the suite there. Every instrumented process (test
# binaries, the gltour processes they start, mktxf) writes its reports into
# build-sanitize/sanitizer-logs/ rather than to a standard error a test may
# capture and ignore; the run fails when any report is there at the end, even
# if every test passed.
#
# --sanitize=thread builds, in build-tsan/, only the TXF library's thread test
# with ThreadSanitizer (the library's sources compiled into it) and runs it:
# fonts loaded and measured on several threads at once. A race report fails it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
--sanitize) shift ;;
--sanitize=thread)
  shift
  build=$root/build-tsan
  "$root/scripts/deps.sh"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLTOUR_THREAD_SANITIZE=ON \
    -DGLTOUR_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" --target tsan_txf_threads --parallel "$(nproc)"
  cd "$build"
  exec ctest --output-on-failure -L tsan "$@"
  ;;
*)
  "$root/scripts/build.sh"
  cd "$root/build"
  exec ctest --output-on-failure --parallel "$(nproc)" "$@"
  ;;
esac

build=$root/build-sanitize
logs=$build/sanitizer-logs
"$root/scripts/build.sh" "$build" -DGLTOUR_SANITIZE=ON -DGLTOUR_BUILD_BENCHMARKS=OFF
rm -rf "$logs"
mkdir -p "$logs"

export ASAN_OPTIONS="log_path=$logs/asan:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$logs/ubsan:print_stacktrace=1:halt_on_error=1"

cd "$build"
status=0
ctest --output-on-failure --parallel "$(nproc)" "$@" || status=$?

if [ -n "$(ls -A "$logs")" ]; then
  for report in "$logs"/*; do
    echo "==== $report"
    cat "$report"
  done
  echo "sanitizer reports: $(ls "$logs" | wc -l) (in $logs)" >&2
  exit 1
fi
exit "$status"
