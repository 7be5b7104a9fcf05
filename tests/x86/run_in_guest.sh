#!/usr/bin/env bash
# Boots the emulated PC of make_guest.sh with QEMU in software emulation
# (this machine has no KVM and refuses 32-bit code itself), shares the work
# tree with it, runs one job there and brings back its exit status: the
# job's output and files are left in OUT, with the PC's console log. Always
# ends: a PC that does not boot, hangs or crashes is powered off after
# SECONDS and the run fails with its console's last lines.
#
# usage: run_in_guest.sh JOB OUT SECONDS
#   JOB, OUT: paths relative to the work tree; the job runs as
#   `bash JOB OUT` in the work tree, as root, and OUT/job.log is its output.
#   OUT may hold the job's input already; what the PC left there last time
#   (its log, status and console) goes first.
# The PC's disk is used as a snapshot: nothing a job writes there is kept,
# unless ULVO_GUEST_WRITABLE=1 (only when the PC is made).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/../.." && pwd)
job=$1 out=$2 seconds=$3
guest=${ULVO_GUEST:-$("$here/make_guest.sh")}
mkdir -p "$tree/$out"
rm -f "$tree/$out/job.log" "$tree/$out/job.status" "$tree/$out/console.log"
console=$tree/$out/console.log

snapshot=-snapshot
[ "${ULVO_GUEST_WRITABLE:-}" = 1 ] && snapshot=
started=$SECONDS
# The "max" processor as QEMU emulates it, less SMAP: with SMAP every Wine
# process crashed the PC's kernel under QEMU 7.2.
status=0
timeout --kill-after=10 "$seconds" qemu-system-x86_64 -accel tcg -cpu max,-smap -smp 2 -m 3072 \
  -display none -no-reboot $snapshot -serial "file:$console" \
  -kernel "$guest/vmlinuz" -initrd "$guest/initrd.img" \
  -append "root=/dev/vda rw console=ttyS0 quiet panic=-1 init=/usr/local/sbin/guest-init ulvo.job=$job ulvo.out=$out" \
  -drive "file=$guest/root.img,if=virtio,format=raw" \
  -virtfs "local,path=$tree,mount_tag=work,security_model=none" || status=$?
if ((status == 124 || status == 137)); then
  echo "FAIL: the emulated PC did not end within $seconds s; its console's last lines:" >&2
  tail -n 30 "$console" >&2
  exit 1
fi
if [ ! -f "$tree/$out/job.status" ]; then
  echo "FAIL: the emulated PC ended (QEMU: $status) without running $job to its end; its console's last lines:" >&2
  tail -n 30 "$console" >&2
  exit 1
fi
job_status=$(cat "$tree/$out/job.status")
echo "The emulated PC ran $job in $((SECONDS - started)) s; it ended with $job_status"
exit "$job_status"
