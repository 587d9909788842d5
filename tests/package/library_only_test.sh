#!/bin/bash
# The library alone (GLTOUR_LIBRARY_ONLY=ON), as docs/installing.md builds it:
# configured from the source tree into a build directory of its own, it looks
# for none of what only gltour and its tests need; installed before it is
# built, it says to build first and installs nothing; built and installed, it
# holds what the whole build installs less gltour's own files, and a program
# builds against it through find_package and through pkg-config.
#
#   library_only_test.sh
#
# Environment: SOURCE_DIR, BUILD_DIR (the whole build, to compare with),
# BUILD_TYPE and INSTALL_PREFIX (its build type and configured prefix),
# WORK_DIR (wiped first), CXX, PKG_CONFIG, LIBDIR.
set -euo pipefail
export LC_ALL=C

# shellcheck source=steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/steps.sh"

rm -rf "$WORK_DIR"
mkdir -p "$WORK_DIR"
build=$WORK_DIR/build

# Runs a command with its output in $WORK_DIR/NAME.log; ends the test, with the
# log, when it fails.
logged() {
  local name=$1
  shift
  "$@" >"$WORK_DIR/$name.log" 2>&1 || {
    cat "$WORK_DIR/$name.log"
    echo "$*: status $?" >&2
    exit 1
  }
}

# The files below a directory, relative to it.
files_below() {
  (cd "$1" && find . ! -type d | sed 's|^\./||' | sort)
}

logged configure cmake -S "$SOURCE_DIR" -B "$build" -DGLTOUR_LIBRARY_ONLY=ON \
  -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DCMAKE_INSTALL_PREFIX="$INSTALL_PREFIX" \
  -DCMAKE_CXX_COMPILER="$CXX"
# What the configuration looked for: not freeglut, PLIB, X, libpng, giflib,
# GoogleTest or Google Benchmark.
others=$(grep -E '^(GLUT_|PLIB_|X11_|PNG_|GIF_|GTest_DIR|benchmark_DIR)' "$build/CMakeCache.txt" || true)
[[ -z $others ]] || fail "the library alone looked for what only gltour needs: $others"

# CMake wraps its messages: the words are compared with the blanks between them.
output=$(cmake --install "$build" --prefix "$WORK_DIR/unbuilt" 2>&1) &&
  fail "installing the unbuilt library succeeded"
output=$(tr -s ' \n' '  ' <<<"$output")
[[ $output == *"$build is not built yet"*"build it first, with cmake --build $build"* ]] ||
  fail "installing the unbuilt library said: $output"
[[ ! -e $WORK_DIR/unbuilt ]] || fail "installing the unbuilt library made: $(files_below "$WORK_DIR/unbuilt")"

logged build cmake --build "$build" --parallel 4
logged install cmake --install "$build" --prefix "$WORK_DIR/prefix"
logged whole cmake --install "$BUILD_DIR" --prefix "$WORK_DIR/whole"
expected=$(files_below "$WORK_DIR/whole" |
  grep -vxE 'bin/gltour|share/man/man1/gltour\.1\.gz|share/bash-completion/completions/gltour')
installed=$(files_below "$WORK_DIR/prefix")
[[ $installed == "$expected" ]] ||
  fail "the library alone installs other files than the whole build less gltour's:
$(diff <(echo "$expected") <(echo "$installed"))"

cmake -DPREFIX="$WORK_DIR/prefix" -DCONSUMER_DIR="$SOURCE_DIR/tests/package/consumer" \
  -DWORK_DIR="$WORK_DIR/consumer" -DCXX="$CXX" -DPKG_CONFIG="$PKG_CONFIG" -DLIBDIR="$LIBDIR" \
  -P "$SOURCE_DIR/tests/package/consumer_test.cmake" ||
  fail "the consumer did not build or run against the library alone"
finish
