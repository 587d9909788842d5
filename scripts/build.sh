#!/bin/sh
# Installs what is missing, then configures and builds gltour:
#   scripts/build.sh [BUILD-DIRECTORY [cmake options...]]      (build/ by default)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
mkdir -p "$build/fonts"
