#!/bin/sh
# Sets up, builds and takes the picture of txf-demo that the library guide
# shows, on a private X server:  scripts/txf-demo-picture.sh
#
# The demo runs in build/fonts/, where the built fonts are, with its heading
# zoomed, outlined and shadowed, and its window is saved as
# docs/core-profile/txf-demo.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
mkdir -p "$root/docs/core-profile"
cd "$root/build/fonts"
exec "$root/build/tools/gltour-shot" "$root/docs/core-profile/txf-demo.png" \
  "$root/build/tools/txf-demo" --zoom 1.25 --outline --shadow
