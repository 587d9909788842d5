# Sourced by the test scripts of tests/package. `fail` reports a check that
# failed and lets the script go on to the others; `finish` ends the script,
# with status 1 if any check failed; `run_step NAME` runs the function
# step_NAME, then finishes.
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

finish() {
  if ((failures > 0)); then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  exit 0
}

run_step() {
  "step_$1"
  finish
}
