#!/bin/sh
# Proves that a fresh machine reaches a running example and a passing suite
# with the README's two commands and nothing else:
#   scripts/fresh-machine.sh [SCRATCH-DIRECTORY]
#
# Makes a minimal Debian root (debootstrap --variant=minbase, as a container
# image is) in the scratch directory (a new one under /var/tmp by default),
# clones this repository's committed HEAD into it, and runs there, as root,
# `scripts/run.sh 2` and then `scripts/test.sh`, with /proc, /sys and /dev
# mounted for the runs and unmounted afterwards whatever happens. Reports each
# command's exit status and time; fails if either fails. The root is removed
# at the end unless FRESH_KEEP=1; its logs are copied out first.
#
# Needs root and the network to Debian's mirror (not part of CI). Settings:
# FRESH_SUITE (bookworm), FRESH_MIRROR (http://deb.debian.org/debian).
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
suite=${FRESH_SUITE:-bookworm}
mirror=${FRESH_MIRROR:-http://deb.debian.org/debian}

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine.sh: needs root (debootstrap, chroot, mount)" >&2
  exit 2
fi
scratch=${1:-$(mktemp -d /var/tmp/gltour-fresh.XXXXXX)}
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
target=$scratch/root
if [ -e "$target" ]; then
  echo "fresh-machine.sh: $target exists; give an empty scratch directory" >&2
  exit 2
fi

# Everything mounted below the root, deepest first.
mounted_below() {
  awk -v t="$target" '$2 == t || index($2, t "/") == 1 { print $2 }' /proc/mounts | sort -r
}
cleanup() {
  for m in $(mounted_below); do
    umount "$m" 2>/dev/null || umount -l "$m"
  done
  if [ -n "$(mounted_below)" ]; then
    echo "fresh-machine.sh: still mounted below $target; left in place" >&2
  elif [ "${FRESH_KEEP:-0}" != 1 ] && [ -d "$target" ]; then
    rm -rf "$target"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

echo "== debootstrap --variant=minbase $suite into $target"
start=$(date +%s)
debootstrap --variant=minbase "$suite" "$target" "$mirror" >"$scratch/debootstrap.log" 2>&1 || {
  tail -20 "$scratch/debootstrap.log" >&2
  exit 1
}
echo "   $(($(date +%s) - start)) s"

# What is committed, as CI clones it.
git clone -q "$repo" "$target/gltour"
cp /etc/resolv.conf "$target/etc/resolv.conf"

mount -t proc proc "$target/proc"
mount -t sysfs sysfs "$target/sys"
mount --rbind /dev "$target/dev"
mount --make-rslave "$target/dev"

# Runs one of the README's commands in the new root; prints its status and time.
failed=0
run() {
  echo "== $*"
  log=$scratch/$(basename "$1" .sh).log
  start=$(date +%s)
  status=0
  chroot "$target" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/sh -c "cd /gltour && $*" >"$log" 2>&1 || status=$?
  seconds=$(($(date +%s) - start))
  tail -5 "$log" | sed 's/^/   | /'
  echo "   status $status after $seconds s (log: $log)"
  [ "$status" -eq 0 ] || failed=1
}
run scripts/run.sh 2
# The picture the run command took of example 2, kept with the logs.
cp "$target/gltour/build/shots/example-2.png" "$scratch/" 2>/dev/null || true
run scripts/test.sh

[ "$failed" -eq 0 ] && echo "fresh machine: both commands passed" || echo "fresh machine: FAILED" >&2
exit "$failed"
