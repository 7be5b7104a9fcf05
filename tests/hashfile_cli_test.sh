#!/usr/bin/env bash
# ulvo-hashfile against coreutils' md5sum and sha1sum on files of sizes around
# every block boundary, and its report of a file it cannot read.
set -euo pipefail
tool=$1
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
actual=$("$tool" "${files[@]}")
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") || true
  echo "FAIL: digests differ from md5sum/sha1sum"
  exit 1
fi

set +e
out=$("$tool" "$dir/size 1" "$dir/missing" "$dir/size 0" 2>"$dir/stderr")
status=$?
set -e
[ "$status" -eq 1 ] || { echo "FAIL: exit code $status after a missing file"; exit 1; }
[ "$(wc -l <<<"$out")" -eq 2 ] || { echo "FAIL: the good files were not all printed"; exit 1; }
grep -qx "error: $dir/missing: No such file or directory" "$dir/stderr" ||
  { echo "FAIL: unexpected error report: $(cat "$dir/stderr")"; exit 1; }
echo "ulvo-hashfile agrees with md5sum and sha1sum on ${#files[@]} files"
