#!/bin/sh
# Sets up, builds and runs the whole test suite:  scripts/test.sh [ctest options...]
#
# The window tests start their own X server; no display is needed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/build"
exec ctest --output-on-failure --parallel "$(nproc)" "$@"
