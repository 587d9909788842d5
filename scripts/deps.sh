#!/bin/sh
# Installs, by Debian package name and only when missing, what gltour needs:
#   scripts/deps.sh             to build, run and test all of it
#   scripts/deps.sh --library   to build and install the TXF library, mktxf and
#                               the fonts alone (scripts/install-library.sh)
#   scripts/deps.sh --web       all of it and the tour for the browser:
#                               emscripten to build it (scripts/web.sh) and a
#                               headless Chromium to test it (scripts/web-test.sh)
# Runs apt-get update at most once.
set -eu

# The library alone: the compiler and CMake; GL, GLU, ICU and libepoxy for
# the library; FreeType and fontconfig for mktxf, and the fonts it makes the
# installed fonts from.
library="
  build-essential cmake pkgconf
  libgl-dev libglu1-mesa-dev libicu-dev libepoxy-dev
  libfreetype-dev libfontconfig-dev fontconfig fonts-liberation2 fonts-dejavu-core
"
# Everything else: the examples (freeglut, PLIB, Mesa's drivers), the window
# harness and its X server, the tests, benchmarks and fuzzers, the packages.
rest="
  clang-format
  freeglut3-dev libgl1-mesa-dev libgl1-mesa-dri
  libx11-dev libxtst-dev libxdamage-dev libxres-dev xvfb xauth x11-utils
  libpng-dev libgif-dev libplib-dev libftgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  dpkg-dev file lintian mandoc man-db bash-completion
"
web="
  emscripten chromium-headless-shell
"

case "${1:-}" in
--library) packages=$library ;;
--web) packages="$library $rest $web" ;;
"") packages="$library $rest" ;;
*)
  echo "usage: scripts/deps.sh [--library | --web]" >&2
  exit 2
  ;;
esac

missing=""
for p in $packages; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing="$missing $p"
done

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
else
  as_root="sudo"
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -q
# shellcheck disable=SC2086
$as_root apt-get install -y -q --no-install-recommends $missing
