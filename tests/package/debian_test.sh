#!/bin/bash
# The Debian packages made from this build, checked as a user and lintian see
# them; nothing is installed on the machine.
#
#   debian_test.sh STEP
#
# Steps: build (makes the packages with CPack into $WORK_DIR/packages, unpacks
# both into $WORK_DIR/root and installs the build into $WORK_DIR/installed,
# for the other steps), contents, lintian, programs, consumer.
#
# Environment: BUILD_DIR, SOURCE_DIR, WORK_DIR, VERSION (the project's),
# LIBDIR (the install libdir), CXX, PKG_CONFIG.
set -euo pipefail
export LC_ALL=C

packages=$WORK_DIR/packages
root=$WORK_DIR/root
arch=$(dpkg --print-architecture)
runtime_deb=$packages/gltour_${VERSION}_${arch}.deb
dev_deb=$packages/libgltour-txf-dev_${VERSION}_${arch}.deb

# shellcheck source=steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/steps.sh"

# The files (not directories) a package holds, without the leading "./".
files_of() {
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort
}

# The files of a package as the keys of the associative array `held` (a
# lookup with no pipe: grep -q ending a pipe early fails it under pipefail).
hold_files_of() {
  local file
  held=()
  while IFS= read -r file; do
    held[$file]=1
  done < <(files_of "$1")
}

step_build() {
  rm -rf "$WORK_DIR"
  mkdir -p "$WORK_DIR"
  cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$packages" >"$WORK_DIR/cpack.log" 2>&1 ||
    { cat "$WORK_DIR/cpack.log"; exit 1; }
  for deb in "$runtime_deb" "$dev_deb"; do
    [[ -f $deb ]] || { ls "$packages"; echo "no $deb" >&2; exit 1; }
    dpkg-deb -x "$deb" "$root"
  done
  # Everything the build installs, whatever its component, for the contents.
  DESTDIR=$WORK_DIR/installed cmake --install "$BUILD_DIR" --prefix /usr >/dev/null
}

# Each file of the package matches one of the patterns ("usr/bin/*"), and
# each required file is there.
check_layout() {
  local deb=$1 patterns=$2 required=$3 file pattern found
  local -a files
  mapfile -t files < <(files_of "$deb")
  local -a globs
  set -f
  globs=($patterns)
  set +f
  for file in "${files[@]}"; do
    found=""
    for pattern in "${globs[@]}"; do
      # shellcheck disable=SC2053
      [[ $file == $pattern ]] && found=1
    done
    [[ $found ]] || fail "${deb##*/} holds $file, which belongs in no place it has"
  done
  local -A held
  hold_files_of "$deb"
  for file in $required; do
    [[ ${held[$file]:-} ]] || fail "${deb##*/} lacks $file"
  done
}

# The control field of a package matches an extended regular expression.
check_field() {
  local deb=$1 field=$2 pattern=$3 value
  value=$(dpkg-deb -f "$deb" "$field")
  [[ $value =~ $pattern ]] || fail "${deb##*/}: $field is \"$value\", expected /$pattern/"
}

step_contents() {
  [[ $(ls "$packages"/*.deb | wc -l) -eq 2 ]] || fail "packages made: $(ls "$packages")"

  local lib=usr/$LIBDIR share=usr/share doc=usr/share/doc/gltour
  # Documents compressed, as Debian policy asks; the copyright file and the
  # pictures as they are.
  check_layout "$runtime_deb" \
    "usr/bin/* $share/gltour/fonts/*.txf $share/man/man1/*.1.gz
     $share/bash-completion/completions/* $doc/*.gz $doc/copyright $doc/docs/*.md.gz
     $doc/docs/*/*.png" \
    "usr/bin/gltour usr/bin/mktxf $share/man/man1/gltour.1.gz $share/man/man1/mktxf.1.gz
     $share/bash-completion/completions/gltour $share/bash-completion/completions/mktxf
     $doc/README.md.gz $doc/copyright $doc/changelog.gz $doc/docs/txf-library.md.gz
     $doc/docs/installing.md.gz $doc/docs/fonts.md.gz
     $share/gltour/fonts/Times-Roman.txf $share/gltour/fonts/Courier.txf
     $share/gltour/fonts/arialfont.txf $share/gltour/fonts/default.txf"
  check_layout "$dev_deb" \
    "usr/include/gltour/*.h $lib/libgltour-*.a $lib/cmake/gltour-txf/*.cmake
     $lib/pkgconfig/*.pc $share/doc/libgltour-txf-dev/*" \
    "usr/include/gltour/txf.h $lib/libgltour-txf.a $lib/cmake/gltour-txf/gltour-txf-config.cmake
     $lib/cmake/gltour-txf/gltour-txf-config-version.cmake $lib/pkgconfig/gltour-txf.pc
     $share/doc/libgltour-txf-dev/copyright $share/doc/libgltour-txf-dev/changelog.gz"

  # Together the packages hold exactly what the build installs: an install
  # rule without a package's component would leave its files out.
  (cd "$WORK_DIR/installed" && find . ! -type d | sed 's|^\./||' | sort) >"$WORK_DIR/installed.list"
  (files_of "$runtime_deb" && files_of "$dev_deb") | sort >"$WORK_DIR/packaged.list"
  local missing extra
  missing=$(comm -23 "$WORK_DIR/installed.list" "$WORK_DIR/packaged.list")
  extra=$(comm -13 "$WORK_DIR/installed.list" "$WORK_DIR/packaged.list")
  [[ -z $missing ]] || fail "installed, but in no package: $missing"
  [[ -z $extra ]] || fail "in a package, but not installed: $extra"

  local deb
  for deb in "$runtime_deb" "$dev_deb"; do
    check_field "$deb" Version "^${VERSION//./\\.}$"
    check_field "$deb" Architecture "^$arch$"
    check_field "$deb" Maintainer "^[^<]+ <[^@> ]+@[^> ]+>$"
    # A synopsis, then an extended description.
    check_field "$deb" Description $'^[^\n]+\n .+'
  done
  check_field "$runtime_deb" Package '^gltour$'
  check_field "$runtime_deb" Section '^graphics$'
  check_field "$dev_deb" Package '^libgltour-txf-dev$'
  check_field "$dev_deb" Section '^libdevel$'
  # dpkg-shlibdeps found the libraries gltour and mktxf link.
  local library
  for library in libc6 libstdc\\+\\+6 libglut libglu1 libplib libfreetype6 libfontconfig1; do
    check_field "$runtime_deb" Depends "(^|, )$library"
  done
  check_field "$runtime_deb" Recommends '(^|, )fontconfig(,|$)'
  # The development package needs what its header and link line need, the
  # fonts its pkg-config module and CMake package point to, and pkg-config,
  # with which its CMake package finds the core-profile renderer's libepoxy.
  for library in "gltour \\(= ${VERSION//./\\.}\\)" pkgconf libgl-dev libglu1-mesa-dev \
    libicu-dev libepoxy-dev; do
    check_field "$dev_deb" Depends "(^|, )$library(,|$)"
  done

  check_documents
  check_pkgconfig_modules
  check_installing_guide
}

# The link targets of the Markdown text on standard input, fenced code blocks
# left out: [text](target), ![alt](target) and <img src="target">.
links_of() {
  awk '/^ *```/ { code = !code; next } !code' |
    grep -oE '\]\([^) ]+\)|src="[^"]+"' | sed -E 's/^\]\((.*)\)$/\1/; s/^src="(.*)"$/\1/'
}

# Every link of the installed documents leads to a file of the same package.
check_documents() {
  local -A held
  hold_files_of "$runtime_deb"
  local document link path target
  for document in "${!held[@]}"; do
    [[ $document == *.md.gz ]] || continue
    while IFS= read -r link; do
      [[ $link == *://* || $link == mailto:* || $link == "#"* ]] && continue
      path=${link%%#*}
      target=$(realpath -m --relative-to="$root" "$root/$(dirname "$document")/$path")
      [[ ${held[$target]:-} ]] ||
        fail "$document links to $link, which ${runtime_deb##*/} does not hold"
    done < <(gzip -dc "$root/$document" | links_of)
  done
}

# The Debian package's pkg-config modules name /usr plainly, so that
# pkg-config leaves the system's directories (all the package's are) out of
# the flags it gives.
check_pkgconfig_modules() {
  local module output
  for module in "$root/usr/$LIBDIR/pkgconfig"/*.pc; do
    grep -qx 'prefix=/usr' "$module" || fail "${module##*/} does not say prefix=/usr"
    grep -qx 'includedir=${prefix}/include' "$module" ||
      fail "${module##*/} does not say includedir=\${prefix}/include"
    grep -q pcfiledir "$module" && fail "${module##*/} finds its prefix from its place"
    output=$(PKG_CONFIG_PATH='' PKG_CONFIG_LIBDIR="$root/usr/$LIBDIR/pkgconfig:$(pkg_config_libdir)" \
      "$PKG_CONFIG" --cflags --libs "$(basename "$module" .pc)" 2>&1) ||
      fail "pkg-config ${module##*/}: $output"
    [[ $output != *-I* && $output != *-L* ]] ||
      fail "pkg-config ${module##*/} gives directories, all of them the system's: $output"
  done
}

# pkg-config's own search path, where the modules the package's require are.
pkg_config_libdir() {
  "$PKG_CONFIG" --variable pc_path pkg-config
}

# Every library, header and pkg-config module the development package holds
# is named in docs/installing.md.
check_installing_guide() {
  local file name
  while IFS= read -r file; do
    [[ $file == *.a || $file == *.h || $file == *.pc ]] || continue
    name=${file##*/}
    grep -qF "$name" "$SOURCE_DIR/docs/installing.md" ||
      fail "docs/installing.md does not name $name, which ${dev_deb##*/} installs"
  done < <(files_of "$dev_deb")
}

# lintian finds no error; every warning left is one docs/installing.md lists
# (a table row beginning with the tag in backquotes) with why it stays.
step_lintian() {
  local output line tag
  output=$(lintian "$runtime_deb" "$dev_deb" 2>/dev/null) || true
  printf '%s\n' "$output"
  while IFS= read -r line; do
    [[ $line =~ ^([EW]):\ [^:]+(\ [a-z]+)?:\ ([a-z0-9+.-]+) ]] || continue
    tag=${BASH_REMATCH[3]}
    if [[ ${BASH_REMATCH[1]} == E ]]; then
      fail "lintian error: $line"
    elif ! grep -q "^| \`$tag\` |" "$SOURCE_DIR/docs/installing.md" 2>/dev/null; then
      fail "lintian warning not listed in docs/installing.md: $line"
    fi
  done <<<"$output"
}

# The unpacked programs run from where they were unpacked, and mktxf makes a
# font there.
step_programs() {
  local output
  output=$("$root/usr/bin/gltour" -h) || fail "gltour -h ended with status $?"
  [[ $output =~ ^gltour:\ compiled\ on ]] || fail "gltour -h began: ${output%%$'\n'*}"
  grep -q '^ 40: main_tex03' <<<"$output" || fail "gltour -h printed no catalogue line 40"

  output=$("$root/usr/bin/mktxf" --help) || fail "mktxf --help ended with status $?"
  [[ $output == "Usage: mktxf "* ]] || fail "mktxf --help began: ${output%%$'\n'*}"

  local font=$WORK_DIR/made.txf
  "$root/usr/bin/mktxf" --size 24 "DejaVu Sans" "$font" >/dev/null ||
    fail "the unpacked mktxf made no font (status $?)"
  [[ $(head -c 4 "$font" 2>/dev/null | od -An -tx1 | tr -d ' ') == ff747866 ]] ||
    fail "$font is no TXF font"
}

# A program built against the unpacked library, through its pkg-config module
# and its CMake package.
step_consumer() {
  cmake -DPREFIX="$root/usr" -DSYSROOT="$root" -DCONSUMER_DIR="$SOURCE_DIR/tests/package/consumer" \
    -DWORK_DIR="$WORK_DIR/consumer" -DCXX="$CXX" -DPKG_CONFIG="$PKG_CONFIG" -DLIBDIR="$LIBDIR" \
    -P "$SOURCE_DIR/tests/package/consumer_test.cmake" || fail "the consumer did not build or run"
}

run_step "$1"
