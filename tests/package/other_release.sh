#!/usr/bin/env bash
# The tree on the other Debian release beside this machine's (Debian 13 on
# a Debian 12 machine, 12 on a 13 one), in a pristine system of it as a
# newcomer has one: made from Debian's packages with mmdebstrap (a minimal
# system with git), kept per machine outside the work tree as the emulated
# PC is, and unpacked afresh for each run. In it, as root in a plain chroot
# (as Debian's builders build), a copy of the tree runs the README's
# commands: ./dev.sh package first (without the Debian package's own tests,
# which check runs), where what it installs must be all it needs, then
# ./dev.sh check; then that release's lintian passes the packages made
# there.
#
# usage: other_release.sh [prepare | finish | both]   (as root; ./dev.sh
# test runs it: prepare, the system with the tree built in it, beforehand;
# finish, the rest; both, the default, one after the other)
set -euo pipefail
step=${1:-both}
case $step in prepare | finish | both) ;; *) echo "usage: $0 [prepare | finish | both]" >&2; exit 2 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/../.." && pwd)
source "$here/../desktop/stalling_share.sh"
source "$here/../support/fail.sh"
# The chroot's processes, devices and kernel interfaces are mounted in a
# mount namespace of this script's own where root may make one, so that
# they go with it; taken away at the end otherwise.
run_in_mounts_of_its_own "$0" "$@"

this=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case $this in
  bookworm) release=trixie ;;
  trixie) release=bookworm ;;
  *) fail "this machine runs '$this': the tree is made for Debian 12 (bookworm) and 13 (trixie)" ;;
esac

# The pristine system, named by what makes it, so that a change makes a new one.
cache=${ULVO_GUEST_CACHE:-/var/cache/ulvo-md5}
include=git,ca-certificates
key=$(printf '%s %s %s' "$release" minbase "$include" | sha256sum | cut -c1-12)
base=$cache/$release-$key.tar
mkdir -p "$cache"
exec 9>"$cache/$release.lock"
flock 9
if [ ! -s "$base" ]; then
  rm -rf "$cache/$release"-*.tar "$cache/$release"-*.tar.part
  echo "Making a pristine Debian $release in $base"
  mmdebstrap --quiet --variant=minbase --format=tar --include="$include" "$release" "$base.part"
  mv "$base.part" "$base"
fi
exec 9>&-

root=$tree/build/$release
if [ "$step" != finish ]; then
  rm -rf "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$base"
  mkdir "$root/src"
  git -C "$tree" ls-files -z --cached |
    (cd "$tree" && while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done) |
    (cd "$tree" && xargs -0 cp --parents -t "$root/src")
  # A clone's work tree: dev.sh takes what git tracks.
  git -C "$root/src" init -q
  git -C "$root/src" add -A
  cp /etc/resolv.conf "$root/etc/resolv.conf"
fi
[ -d "$root/src" ] || fail "no system of Debian $release prepared in $root"

mounted=()
cleanup() {
  local mount
  for mount in "${mounted[@]}"; do umount -R -l "$mount" 2>/dev/null || true; done
}
trap cleanup EXIT
# Its "/" a mount point, as on a machine of that release: a test's own
# mount namespace needs one to make private.
mount --bind "$root" "$root" && mounted+=("$root")
mount --bind /proc "$root/proc" && mounted+=("$root/proc")
mount --rbind /sys "$root/sys" && mounted+=("$root/sys")
mount --rbind /dev "$root/dev" && mounted+=("$root/dev")

# In the system, as a newcomer's shell has it.
in_release() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb LANG=C.UTF-8 \
    ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
    ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL} \
    ${ULVO_NO_SKIPS:+ULVO_NO_SKIPS=$ULVO_NO_SKIPS} \
    bash -ec "cd /src && $1"
}

if [ "$step" != finish ]; then
  echo "Debian $release, pristine: ./dev.sh package"
  # The Debian package's own tests are those of check, made next.
  in_release 'DEB_BUILD_OPTIONS=nocheck ./dev.sh package'
  echo "Debian $release: what check and lintian need, and check's build"
  in_release 'source dev.sh; install_build_depends "$DEV_TESTS_PROFILE"; install_missing lintian
              cmake --preset test >/dev/null; cmake --build --preset test'
fi
if [ "$step" != prepare ]; then
  echo "Debian $release: ./dev.sh check, then lintian"
  in_release './dev.sh check
              lintian --fail-on error,warning build/debian/*.changes
              lintian --fail-on error,warning build/debian-arm64/*.changes'
  echo "Debian $release: passed"
fi
