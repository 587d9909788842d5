#!/bin/sh
# Installs the TXF library alone, for programs of your own, with mktxf and the
# fonts (no gltour, tests or benchmarks):
#   scripts/install-library.sh [PREFIX]          (/usr/local by default)
#
# Installs the Debian packages that needs (scripts/deps.sh --library),
# configures build-library/ with GLTOUR_LIBRARY_ONLY=ON, builds it and installs
# it into PREFIX: as root directly, otherwise with sudo where PREFIX is not
# yours to write. docs/installing.md lists what goes where.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-library
prefix=${1:-/usr/local}
case "$prefix" in
/*) ;;
*) prefix=$(pwd)/$prefix ;;
esac

"$root/scripts/deps.sh" --library
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLTOUR_LIBRARY_ONLY=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# The nearest directory that exists says whose the prefix is.
existing=$prefix
while [ ! -d "$existing" ]; do
  existing=$(dirname "$existing")
done
if [ "$(id -u)" -eq 0 ] || [ -w "$existing" ]; then
  as_root=""
else
  as_root="sudo"
fi
$as_root cmake --install "$build" --prefix "$prefix"
echo "The TXF library is installed in $prefix: docs/txf-library.md shows how a program uses it."
