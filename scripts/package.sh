#!/bin/sh
# Builds gltour's two Debian packages from a clean configure:
#   scripts/package.sh
#
# The build runs in build/package-build/ (made anew each time), configured as
# a Debian package is built: prefix /usr, Debian's compiler and linker flags
# (dpkg-buildflags, all hardening on), no tests or benchmarks. CPack writes
# gltour_<version>_<arch>.deb and libgltour-txf-dev_<version>_<arch>.deb into
# build/packages/, and lintian checks both, showing its notes (-I) too; an
# error from it fails the script.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/package-build
packages=$root/build/packages
"$root/scripts/deps.sh"
rm -rf "$build" "$packages"

cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The banner's build stamp (__DATE__, __TIME__) is the changelog's date, as in
# Debian's own package builds, so the same source gives the same programs;
# the compiler's warning about the stamp is moot then.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/debian/changelog -STimestamp)
export SOURCE_DATE_EPOCH
export DEB_CPPFLAGS_MAINT_STRIP=-Wdate-time
cppflags=$(dpkg-buildflags --get CPPFLAGS)
CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DGLTOUR_BUILD_TESTS=OFF -DGLTOUR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cpack --config "$build/CPackConfig.cmake" -B "$packages" >/dev/null
rm -rf "$packages/_CPack_Packages"

status=0
lintian --fail-on error --display-info "$packages"/*.deb 2>/dev/null || status=$?
ls -l "$packages"/*.deb
exit "$status"
