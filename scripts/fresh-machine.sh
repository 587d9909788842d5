#!/bin/sh
# shellcheck disable=SC2317 # the steps inside a root are called by name
# Proves, on minimal Debian roots (debootstrap --variant=minbase, as a
# container image is), that a fresh machine gets from a clone to a working
# installation by each documented way and nothing else:
#   scripts/fresh-machine.sh [SCRATCH-DIRECTORY]
#
# One base root is made in the scratch directory (a new one under /var/tmp by
# default) and copied for each trial; each gets a clone of this repository's
# committed HEAD, and runs as root, with /proc, /sys and /dev mounted for its
# commands and unmounted afterwards whatever happens:
#
#   library   scripts/install-library.sh (into /usr/local), then a program
#             built against it through pkg-config and through CMake, both
#             components; none of what only gltour and its tests need came.
#   readme    the README's commands, scripts/run.sh 2 and scripts/test.sh,
#             then scripts/package.sh, whose two packages the next trial takes.
#   packages  both packages installed with apt beside a compiler, CMake, Xvfb
#             and xdotool: gltour -h, example 38 on Xvfb showing its font until
#             ESC ends it, mktxf making a font, the program built against the
#             installed library both ways; then both purged with what they
#             brought along, leaving none of their files and the same packages
#             as before.
#
# Reports each step's exit status and time; fails if any fails. The roots are
# removed at the end unless FRESH_KEEP=1; their logs (and the picture of
# example 2) are copied out first.
#
# Needs root and the network to a Debian mirror (not part of CI): the first
# that the host's own apt sources (/etc/apt/sources.list.d/*.sources, then the
# one-line lists) name for the suite. Settings: FRESH_SUITE (the host's
# release), FRESH_MIRROR (a mirror to take instead).
set -eu

# The mirror the host's apt sources name for suite $1, or nothing.
host_mirror() {
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # deb822 stanzas: Types, URIs, Suites and Enabled, in any order.
    awk -v suite="$1" '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; enabled = "yes"
        for (i = 1; i <= NF; i++) {
          line = $i
          if (line ~ /^#/) continue
          field = tolower(line); sub(/:.*/, "", field)
          sub(/^[^:]*:[ \t]*/, "", line)
          if (field == "types") types = line
          else if (field == "uris") uris = line
          else if (field == "suites") suites = line
          else if (field == "enabled") enabled = tolower(line)
        }
        if (enabled != "no" && (" " types " ") ~ / deb / && (" " suites " ") ~ (" " suite " ")) {
          split(uris, u, /[ \t]+/); print u[1]; exit
        }
      }' "$file"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    # deb [options] URI SUITE COMPONENTS...
    awk -v suite="$1" '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) { print $i; exit }
      }' "$file"
  done
}

# ---------------------------------------------------------------------------
# The trials' steps inside a root, run as `fresh-machine.sh --in-root STEP`
# from the clone there.

problems=0
problem() {
  echo "FAIL: $*" >&2
  problems=$((problems + 1))
}

# Builds tests/package/consumer against the installation in prefix $1 (its
# library directory $2) through find_package and pkg-config, and runs it.
build_consumer() {
  if cmake -DPREFIX="$1" -DLIBDIR="$2" -DCONSUMER_DIR=/gltour/tests/package/consumer \
    -DWORK_DIR=/tmp/consumer -DCXX=c++ -DPKG_CONFIG=pkg-config \
    -P /gltour/tests/package/consumer_test.cmake; then
    echo "consumer: built against $1 through find_package and pkg-config, and ran"
  else
    problem "the consumer did not build or run against $1"
  fi
}

installed_packages() {
  dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }' | sort
}

in_root_library() {
  cd /gltour
  scripts/install-library.sh
  build_consumer /usr/local lib
  for package in freeglut3-dev libplib-dev xvfb googletest libbenchmark-dev clang lintian; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ] ||
      problem "the library alone installed $package"
  done
  echo "packages installed: $(installed_packages | wc -l)"
}

# The number of different byte values in the pixels of window $1.
window_values() {
  xwd -silent -id "$1" >/tmp/window.xwd || return 0
  # The header's size, and the number of colour entries (12 bytes each) after it.
  # shellcheck disable=SC2046
  set -- $(od -An -tu1 -N4 /tmp/window.xwd) $(od -An -tu1 -j76 -N4 /tmp/window.xwd)
  skip=$(((($1 * 256 + $2) * 256 + $3) * 256 + $4 + (($5 * 256 + $6) * 256 + $7) * 256 * 12 + $8 * 12))
  tail -c +$((skip + 1)) /tmp/window.xwd | od -An -v -tu1 | tr -s ' ' '\n' | sed '/^$/d' | sort -un |
    wc -l
}

in_root_packages() {
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q --no-install-recommends build-essential cmake xvfb xauth xdotool x11-apps \
    >/dev/null
  installed_packages >/tmp/before
  apt-get install -y -q /tmp/debs/gltour_*.deb /tmp/debs/libgltour-txf-dev_*.deb
  dpkg -L gltour libgltour-txf-dev | sort -u >/tmp/package-files

  output=$(gltour -h) || problem "gltour -h ended with status $?"
  case $output in
  "gltour: compiled on"*) ;;
  *) problem "gltour -h began: $(echo "$output" | head -1)" ;;
  esac
  echo "$output" | grep -q '^ 40: main_tex03' || problem "gltour -h printed no catalogue line 40"
  echo "gltour -h: $(echo "$output" | head -1)"

  # Example 38 in the fonts' directory, showing the glyph image of its default
  # font: many grey levels, where an empty window has one colour.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>/tmp/display 2>/tmp/xvfb.log &
  xvfb=$!
  tries=0
  until [ -s /tmp/display ] || [ "$tries" -ge 300 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  DISPLAY=:$(cat /tmp/display)
  export DISPLAY
  (cd /usr/share/gltour/fonts && exec gltour 38) >/tmp/example.log 2>&1 &
  example=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Times-Roman\.txf$' | head -1)
  [ -n "$window" ] || problem "example 38 showed no window: $(cat /tmp/example.log)"
  if [ -n "$window" ]; then
    tries=0
    until [ "$(window_values "$window")" -ge 16 ] || [ "$tries" -ge 300 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    [ "$tries" -lt 300 ] || problem "example 38's window shows no glyph image"
    echo "example 38: window $window, $(window_values "$window") byte values in its pixels"
    xdotool mousemove --window "$window" 20 20 key Escape
  fi
  tries=0
  while kill -0 "$example" 2>/dev/null && [ "$tries" -lt 300 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  kill "$example" 2>/dev/null || true
  status=0
  wait "$example" || status=$?
  [ "$status" -eq 0 ] || problem "example 38 ended with status $status: $(cat /tmp/example.log)"
  grep -q '^Got text width' /tmp/example.log || problem "example 38 printed: $(cat /tmp/example.log)"
  echo "example 38: ended with status $status after ESC, having printed: $(tail -1 /tmp/example.log)"
  kill "$xvfb"
  wait "$xvfb" || true

  mktxf --size 24 "DejaVu Sans" /tmp/made.txf >/dev/null || problem "mktxf made no font"
  [ "$(head -c 4 /tmp/made.txf | od -An -tx1 | tr -d ' \n')" = ff747866 ] ||
    problem "mktxf's output is no TXF font"
  echo "mktxf: made a font of $(wc -c </tmp/made.txf) bytes"

  build_consumer /usr "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)"

  apt-get purge -y -q gltour libgltour-txf-dev >/dev/null
  apt-get autoremove --purge -y -q >/dev/null
  installed_packages >/tmp/after
  cmp -s /tmp/before /tmp/after ||
    problem "purged, the packages leave these changed: $(diff /tmp/before /tmp/after | grep '^[<>]')"
  while IFS= read -r file; do
    case $file in
    */gltour* | */libgltour*) [ ! -e "$file" ] || problem "purged, the packages left $file" ;;
    *) [ -d "$file" ] || [ ! -e "$file" ] || problem "purged, the packages left $file" ;;
    esac
  done </tmp/package-files
  ! dpkg -l | grep -q gltour || problem "dpkg still knows: $(dpkg -l | grep gltour)"
  echo "purged: $(wc -l </tmp/after) packages installed, as before the two; none of their files left"
}

if [ "${1:-}" = --in-root ]; then
  "in_root_$2"
  [ "$problems" -eq 0 ]
  exit
fi

# ---------------------------------------------------------------------------
# On the host.

repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck disable=SC1091
suite=${FRESH_SUITE:-$(. /etc/os-release && echo "$VERSION_CODENAME")}

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine.sh: needs root (debootstrap, chroot, mount)" >&2
  exit 2
fi
mirror=${FRESH_MIRROR:-$(host_mirror "$suite" | head -1)}
if [ -z "$mirror" ]; then
  echo "fresh-machine.sh: the host's apt sources name no mirror for $suite; give FRESH_MIRROR" >&2
  exit 2
fi
scratch=${1:-$(mktemp -d /var/tmp/gltour-fresh.XXXXXX)}
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
for name in base library readme packages; do
  if [ -e "$scratch/$name" ]; then
    echo "fresh-machine.sh: $scratch/$name exists; give an empty scratch directory" >&2
    exit 2
  fi
done

# Everything mounted below the scratch directory, deepest first.
mounted_below() {
  awk -v t="$scratch" 'index($2, t "/") == 1 { print $2 }' /proc/mounts | sort -r
}
unmount_all() {
  for m in $(mounted_below); do
    umount "$m" 2>/dev/null || umount -l "$m"
  done
}
cleanup() {
  unmount_all
  if [ -n "$(mounted_below)" ]; then
    echo "fresh-machine.sh: still mounted below $scratch; roots left in place" >&2
  elif [ "${FRESH_KEEP:-0}" != 1 ]; then
    for name in base library readme packages; do
      rm -rf "${scratch:?}/$name"
    done
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

failed=0
# Prints a step's tail, status and time; `status` and `seconds` hold them after.
report() {
  tail -5 "$log" | sed 's/^/   | /'
  echo "   status $status after $seconds s (log: $log)"
  [ "$status" -eq 0 ] || failed=1
}

echo "== debootstrap --variant=minbase $suite from $mirror"
log=$scratch/debootstrap.log
start=$(date +%s)
status=0
debootstrap --variant=minbase "$suite" "$scratch/base" "$mirror" >"$log" 2>&1 || status=$?
seconds=$(($(date +%s) - start))
report
[ "$status" -eq 0 ] || exit 1
cp /etc/resolv.conf "$scratch/base/etc/resolv.conf"

# A copy of the base root with a clone of what is committed, as CI clones it.
new_root() {
  target=$scratch/$1
  cp -a "$scratch/base" "$target"
  git clone -q "$repo" "$target/gltour"
  mount -t proc proc "$target/proc"
  mount -t sysfs sysfs "$target/sys"
  mount --rbind /dev "$target/dev"
  mount --make-rslave "$target/dev"
}

# Runs a command in the root of trial $1 from the clone; prints its status and time.
run() {
  name=$1
  shift
  echo "== $name: $*"
  log=$scratch/$name-$(echo "$*" | tr -c 'A-Za-z0-9.\n-' '_' | cut -c1-40).log
  start=$(date +%s)
  status=0
  chroot "$scratch/$name" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/sh -c "cd /gltour && $*" >"$log" 2>&1 || status=$?
  seconds=$(($(date +%s) - start))
  report
}

new_root library
run library scripts/fresh-machine.sh --in-root library
unmount_all

new_root readme
run readme scripts/run.sh 2
# The picture the run command took of example 2, kept with the logs.
cp "$scratch/readme/gltour/build/shots/example-2.png" "$scratch/" 2>/dev/null || true
run readme scripts/test.sh
run readme scripts/package.sh
mkdir -p "$scratch/packages-made"
cp "$scratch"/readme/gltour/build/packages/*.deb "$scratch/packages-made/" 2>/dev/null || true
unmount_all

if ls "$scratch"/packages-made/*.deb >/dev/null 2>&1; then
  new_root packages
  mkdir -p "$scratch/packages/tmp/debs"
  cp "$scratch"/packages-made/*.deb "$scratch/packages/tmp/debs/"
  run packages scripts/fresh-machine.sh --in-root packages
  unmount_all
else
  echo "== packages: no packages were made" >&2
  failed=1
fi

if [ "$failed" -eq 0 ]; then
  echo "fresh machine: every trial passed"
else
  echo "fresh machine: FAILED" >&2
fi
exit "$failed"
