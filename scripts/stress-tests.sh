#!/bin/sh
# Runs the whole suite again and again to find tests that fail only now and then:
#
#   scripts/stress-tests.sh N [ctest options...]
#
# Builds once (scripts/build.sh), then runs ctest N times in build/, by default
# with --parallel $(nproc); further options go to ctest as they are (a later
# --parallel wins, -R/-L pick tests). Prints, for every test that failed at
# least once, how often ("3/20 e2e.Foo.Bar"), and exits non-zero if any did.
# Each run's full output is kept in build/stress/run-K.log.
set -eu
usage() {
  echo "usage: $0 N [ctest options...]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
runs=$1
shift
case $runs in
'' | *[!0-9]*) usage ;;
esac
[ "$runs" -ge 1 ] || usage

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/build"
logs=$root/build/stress
rm -rf "$logs"
mkdir -p "$logs"

# ctest writes the names of the tests that failed in its last run, one
# "number:name" a line, to Testing/Temporary/LastTestsFailed.log, and removes
# the file when none failed.
failedList=Testing/Temporary/LastTestsFailed.log
: >"$logs/failures"
run=1
while [ "$run" -le "$runs" ]; do
  rm -f "$failedList"
  if ctest --output-on-failure --parallel "$(nproc)" "$@" >"$logs/run-$run.log" 2>&1; then
    status=passed
  else
    status=failed
  fi
  if [ -s "$failedList" ]; then
    cut -d: -f2- "$failedList" >>"$logs/failures"
    status="failed: $(wc -l <"$failedList") tests"
  elif [ "$status" = failed ]; then
    # ctest itself failed (no tests, a bad option): nothing to count.
    echo "run $run/$runs: ctest failed without failing tests; see $logs/run-$run.log" >&2
    exit 1
  fi
  echo "run $run/$runs: $status"
  run=$((run + 1))
done

if [ ! -s "$logs/failures" ]; then
  echo "no test failed in $runs runs"
  exit 0
fi
echo "tests that failed (runs failed/runs):"
sort "$logs/failures" | uniq -c | sort -k1,1nr -k2 |
  while read -r count name; do echo "$count/$runs $name"; done
exit 1
