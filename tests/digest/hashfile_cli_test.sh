#!/usr/bin/env bash
# ulvo-hashfile against coreutils' md5sum and sha1sum on files of sizes around
# every block boundary, on each SHA-1 path this processor runs, and its report
# of a file it cannot read.
#
# usage: hashfile_cli_test.sh [EMULATOR...] ULVO-HASHFILE   (the emulator,
#        QEMU's with its arguments, where the tool is another processor's)
set -euo pipefail
tool=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

files=()
for size in 0 1 55 56 63 64 65 119 120 1023 1024 1025 2047 2048 2049 4095 4096 4097 \
            65535 65536 65537 1048575 1048576 1048577 3000001; do
  head -c "$size" /dev/urandom >"$dir/size $size"
  files+=("$dir/size $size")
done

expected=$(for f in "${files[@]}"; do
  printf '%s %s %s\n' "$(md5sum <"$f" | cut -d' ' -f1)" "$(sha1sum <"$f" | cut -d' ' -f1)" "$f"
done)
actual=$("${tool[@]}" "${files[@]}")
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") || true
  echo "FAIL: digests differ from md5sum/sha1sum"
  exit 1
fi

# Each SHA-1 path the tool lists: the benchmarks time one against another
# by name, so each must be taken, and give the same digests.
paths=$("${tool[@]}" --sha1-paths)
[ "$(head -1 <<<"$paths")" = portable ] || { echo "FAIL: the SHA-1 paths listed: $paths"; exit 1; }
for path in $paths; do
  actual=$("${tool[@]}" --sha1-path "$path" "${files[@]}") || { echo "FAIL: --sha1-path $path refused"; exit 1; }
  [ "$actual" = "$expected" ] || { echo "FAIL: the digests on the SHA-1 path $path differ"; exit 1; }
done
status=0
"${tool[@]}" --sha1-path no-such-path "${files[0]}" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "FAIL: an unknown SHA-1 path ended with $status, not the usage's 2"; exit 1; }

set +e
out=$("${tool[@]}" "$dir/size 1" "$dir/missing" "$dir/size 0" 2>"$dir/stderr")
status=$?
set -e
[ "$status" -eq 1 ] || { echo "FAIL: exit code $status after a missing file"; exit 1; }
[ "$(wc -l <<<"$out")" -eq 2 ] || { echo "FAIL: the good files were not all printed"; exit 1; }
grep -qx "error: $dir/missing: No such file or directory" "$dir/stderr" ||
  { echo "FAIL: unexpected error report: $(cat "$dir/stderr")"; exit 1; }
# A file cut short by another program while it is read (4 GiB, sparse, take
# seconds to read; the cut comes once the tool has it open): its bytes are
# of no one version of it, and the report says so in words.
truncate -s 4G "$dir/cut"
"${tool[@]}" "$dir/cut" >/dev/null 2>"$dir/stderr" &
reader=$!
until [ "$(readlink /proc/$reader/fd/* 2>/dev/null | grep -cxF "$dir/cut")" -gt 0 ]; do
  kill -0 "$reader" 2>/dev/null || break
  sleep 0.01
done
truncate -s 1M "$dir/cut"
status=0
wait "$reader" || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: exit code $status for a file cut while it was read"; exit 1; }
grep -qx "error: $dir/cut: changed while being read" "$dir/stderr" ||
  { echo "FAIL: a file cut while it was read was reported as: $(cat "$dir/stderr")"; exit 1; }

echo "ulvo-hashfile agrees with md5sum and sha1sum on ${#files[@]} files, on the SHA-1 paths" $paths
