#!/bin/sh
# Sets up, builds and runs one example:  scripts/run.sh N [example arguments...]
#
# The example runs in build/fonts/, where the generated fonts are. With no
# DISPLAY it runs on a private X server instead: the picture of its first
# frame is saved to build/shots/example-N.png and ESC ends it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
cd "$root/build/fonts"
if [ -n "${DISPLAY:-}" ]; then
  exec "$root/build/gltour" "$@"
fi
mkdir -p "$root/build/shots"
exec "$root/build/tools/gltour-shot" "$root/build/shots/example-${1:-none}.png" \
  "$root/build/gltour" "$@"
