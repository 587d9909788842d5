#!/bin/sh
# Builds the tour for the browser into build/web/ (see docs/web.md):
#
#   scripts/web.sh
#
# index.html (the catalogue), run.html (run.html#N runs example N, arguments
# after further '+'), the module gltour.js, gltour.wasm and gltour.data (the
# fonts) and the gallery pictures. Serve build/web/ as static files, for
# example with `python3 -m http.server -d build/web -b 127.0.0.1`.
#
# Three builds feed it, each in a directory of its own under build/: the
# fonts, made natively by mktxf (build/); glut-capture, which takes the
# installed freeglut's fonts and shapes on a private Xvfb
# (build/web-capture/); and the module itself, compiled with emscripten
# (build/web-build/).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --web
jobs=$(nproc)

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target fonts --parallel "$jobs"

capture=$root/build/web-capture
cmake -S "$root/src/web/capture" -B "$capture" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$capture" --parallel "$jobs"
# Made again only when the tool changed.
if [ ! -s "$capture/captured.cpp" ] || [ "$capture/glut-capture" -nt "$capture/captured.cpp" ]; then
  "$capture/glut-capture" "$capture/captured.cpp.new"
  mv "$capture/captured.cpp.new" "$capture/captured.cpp"
fi

emcmake cmake -S "$root/src/web" -B "$root/build/web-build" -DCMAKE_BUILD_TYPE=Release \
  -DGLTOUR_CAPTURED="$capture/captured.cpp" -DGLTOUR_FONT_DIR="$root/build/fonts" \
  -DGLTOUR_WEB_OUT="$root/build/web" >/dev/null
cmake --build "$root/build/web-build" --parallel "$jobs"
echo "The browser tour is in $root/build/web/ (index.html)"
