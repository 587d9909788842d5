#!/bin/sh
# Builds the browser tour (scripts/web.sh) and runs its tests, the CTest
# label `web`, in headless Chromium:
#
#   scripts/web-test.sh [ctest options...]
#
# Installs what is missing first (emscripten, Chromium: scripts/deps.sh --web).
# The tests are switched on in build/ (GLTOUR_WEB_TESTS) and stay on there,
# so a later scripts/test.sh runs them with the rest of the suite.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/web.sh"
cmake -S "$root" -B "$root/build" -DGLTOUR_WEB_TESTS=ON >/dev/null
cd "$root/build"
exec ctest --output-on-failure --parallel "$(nproc)" -L web "$@"
