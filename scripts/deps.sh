#!/bin/sh
# Installs, by Debian package name and only when missing, everything gltour
# needs to build, run and test. Runs apt-get update at most once.
#
#   scripts/deps.sh [web]
#
# `web` adds what the browser tour needs: emscripten to build it
# (scripts/web.sh) and a headless Chromium to test it (scripts/web-test.sh).
set -eu

packages="
  build-essential cmake pkg-config clang-format
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
  libx11-dev libxtst-dev libxdamage-dev libxres-dev xvfb xauth x11-utils
  libpng-dev libgif-dev libplib-dev libftgl-dev libicu-dev libepoxy-dev
  libfreetype-dev libfontconfig-dev fontconfig fonts-liberation2 fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  dpkg-dev file lintian mandoc man-db bash-completion
"
if [ "${1:-}" = web ]; then
  packages="$packages emscripten chromium-headless-shell"
fi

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
