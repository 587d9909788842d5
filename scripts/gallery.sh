#!/bin/sh
# Sets up, builds and makes the gallery:  scripts/gallery.sh [N...]
#
# Every example (or the ones given) runs on a private X server in build/fonts/,
# where the generated fonts are, is driven by a few scripted inputs that show
# what it is for, and is saved as docs/gallery/NN.png at its own window size.
# An example that opens no window here gets its message in docs/gallery/NN.txt.
# An example that moves is then recorded, frame by frame as it draws them, for
# two to four seconds into the looping GIF docs/gallery/NN.gif.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
cd "$root/build/fonts"
exec "$root/build/tools/gltour-gallery" "$root/docs/gallery" "$@"
