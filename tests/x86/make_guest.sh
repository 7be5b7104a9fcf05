#!/usr/bin/env bash
# The emulated PC the 32-bit Windows program is tested in: Debian 12 for
# amd64, whose kernel runs 32-bit code, with the i386 architecture added and
# 32-bit Wine, Xvfb, openbox and the tools the tests drive a window with,
# all from Debian's packages; and a 32-bit Wine prefix, made once in the PC
# itself (under emulation that takes minutes) and kept in its disk.
#
# Made once per machine and kept outside the work tree, in
# $ULVO_GUEST_CACHE (default /var/cache/ulvo-md5), in a folder named by a
# hash of this script and of what it puts in the PC, so that a change to
# either makes a new one (and the old ones go). Prints that folder, which
# holds the disk (root.img), the kernel (vmlinuz) and its initramfs
# (initrd.img).
#
# usage: make_guest.sh   (as root; needs mmdebstrap, e2fsprogs, qemu-system-x86)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${ULVO_GUEST_CACHE:-/var/cache/ulvo-md5}
key=$(cat "$here/make_guest.sh" "$here/guest_init.sh" "$here/make_prefix_job.sh" | sha256sum | cut -c1-16)
guest=$cache/x86-guest-$key
mkdir -p "$cache"
exec 9>"$cache/x86-guest.lock"
flock 9
if [ -f "$guest/ready" ]; then echo "$guest"; exit 0; fi

started=$SECONDS
# A make that was cut short may have left the system's folders mounted in
# its tree; removing that tree would remove what they hold.
if findmnt -rn -o TARGET | grep -qF "$cache/"; then
  echo "FAIL: folders are still mounted under $cache; unmount them first" >&2
  exit 1
fi
for old in "$cache"/x86-guest-*; do
  [ "$old" = "$guest" ] || rm -rf "$old"
done
rm -rf "$guest"
mkdir -p "$guest"
root=$guest/root
{
  echo "Making the emulated PC in $guest (once per machine)"
  # The machine's own Debian mirror where the machine runs the PC's release,
  # written either way apt takes it (a chroot that mmdebstrap made has the
  # one-line form); Debian's own mirror otherwise.
  sources=()
  if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = bookworm ]; then
    for list in /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list; do
      if [ -s "$list" ]; then sources=("$list"); break; fi
    done
  fi
  mmdebstrap --mode=root --variant=apt --architectures=amd64,i386 \
    --include=linux-image-amd64,initramfs-tools,kmod,mount,e2fsprogs,procps,psmisc,findutils,util-linux \
    --include=wine,wine32:i386,xvfb,xauth,openbox,xdotool,xclip,imagemagick,x11-utils,x11-apps,fonts-dejavu-core,python3 \
    --dpkgopt='path-exclude=/usr/share/doc/*' --dpkgopt='path-exclude=/usr/share/man/*' \
    --dpkgopt='path-exclude=/usr/share/locale/*' \
    bookworm "$root" "${sources[@]}"
  cp "$root"/boot/vmlinuz-* "$guest/vmlinuz"
  cp "$root"/boot/initrd.img-* "$guest/initrd.img"
  install -m 755 "$here/guest_init.sh" "$root/usr/local/sbin/guest-init"
  rm -rf "$root"/var/cache/apt/archives/*.deb "$root"/var/lib/apt/lists/*
  # Room for the Wine prefix and the tests' own files beside the system.
  mkfs.ext4 -q -L guest -d "$root" "$guest/root.img" 8G
  rm -rf "$root"
  echo "The PC's disk is made ($((SECONDS - started)) s); now its Wine prefix, under emulation"
} >&2
# The prefix is made in the PC itself, and written to its disk for good.
ULVO_GUEST_WRITABLE=1 ULVO_GUEST=$guest "$here/run_in_guest.sh" tests/x86/make_prefix_job.sh \
  build/x86-guest-prefix 1500 >&2
touch "$guest/ready"
echo "The emulated PC is ready ($((SECONDS - started)) s)" >&2
echo "$guest"
