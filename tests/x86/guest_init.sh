#!/bin/sh
# The emulated PC's first and only process: mounts what a Wine program needs,
# the shared folder (the host's work tree, tag "work"), runs the one job the
# kernel's command line names (ulvo.job=PATH, relative to the work tree) as
# root in a UTF-8 locale, leaves its exit status beside its log
# (ulvo.out=PATH), and powers the PC off.
# The initramfs has mounted /proc, /sys and /dev already.
mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /sys || mount -t sysfs sys /sys
mountpoint -q /dev || mount -t devtmpfs dev /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /run
mount -t tmpfs tmpfs /tmp
modprobe 9pnet_virtio
modprobe 9p
mkdir -p /work
mount -t 9p -o trans=virtio,version=9p2000.L,msize=1048576,cache=loose work /work
export HOME=/root LANG=C.UTF-8 LC_ALL=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
job= out=
for word in $(cat /proc/cmdline); do
  case $word in
    ulvo.job=*) job=${word#ulvo.job=} ;;
    ulvo.out=*) out=${word#ulvo.out=} ;;
  esac
done
cd /work
echo "guest: running $job" >/dev/console
mkdir -p "$out"
bash "$job" "$out" >"$out/job.log" 2>&1 </dev/null
echo $? >"$out/job.status"
echo "guest: $job ended with $(cat "$out/job.status")" >/dev/console
sync
cd /
umount /work
mount -o remount,ro /
echo o >/proc/sysrq-trigger
# Powering off takes the disk away: wait in the shell itself.
while :; do :; done
