#!/usr/bin/env bash
# The window as a person meets it, timed against the usual tools: builds in
# release mode, makes a 1 GiB file in the page cache, and times, in one run
# and interleaved, the window from its start to its verdict, ulvo-hashfile
# (both digests, one read), md5sum then sha1sum, and openssl dgst -md5 then
# -sha1. Prints the median of each and the ratios (below 1: we are faster),
# then the window's peak memory for a 1 MiB and a 6 GiB file.
#
# usage: bench/window_compare.sh [ROUNDS]   (default 7; run ./dev.sh test once
#                                             first so that the packages are there)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
here=$PWD

cmake --preset bench >/dev/null
cmake --build --preset bench --target ulvo-md5 ulvo-hashfile >/dev/null
window=$here/build/bench/qt/ulvo-md5
tool=$here/build/bench/bench/ulvo-hashfile

work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
source tests/desktop/desktop_session.sh
start_desktop_session "$work"

file=$work/1GiB.bin
head -c $((1 << 30)) /dev/urandom >"$file"
cat "$file" >/dev/null  # into the page cache
md5=$(md5sum <"$file" | cut -d' ' -f1)
printf '%s' "$md5" | xclip -selection clipboard
sleep 0.2

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
window_seconds() { bench/start_to_verdict.py "$window" "$1" "MD5 sum matches" | cut -d' ' -f1; }

declare -A times
for ((round = 1; round <= rounds; ++round)); do
  times[window]+="$(window_seconds "$file") "
  times[hashfile]+="$(seconds "$tool" "$file") "
  times[coreutils]+="$(seconds sh -c "md5sum '$file'; sha1sum '$file'") "
  times[openssl]+="$(seconds sh -c "openssl dgst -md5 '$file'; openssl dgst -sha1 '$file'") "
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
declare -A m
echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "Median wall time of $rounds interleaved rounds on a cached 1 GiB file:"
for name in window hashfile coreutils openssl; do
  m[$name]=$(median "${times[$name]}")
  printf '  %-44s %6.3f s\n' "$name" "${m[$name]}"
done
echo "Ratios (ours / theirs):"
printf '  %-44s %s\n' \
  "window, start to verdict, vs md5sum + sha1sum" "$(ratio "${m[window]}" "${m[coreutils]}")" \
  "ulvo-hashfile vs md5sum + sha1sum" "$(ratio "${m[hashfile]}" "${m[coreutils]}")" \
  "window, start to verdict, vs both openssl dgst" "$(ratio "${m[window]}" "${m[openssl]}")" \
  "ulvo-hashfile vs both openssl dgst" "$(ratio "${m[hashfile]}" "${m[openssl]}")"

echo "Peak resident size of the window at its verdict (KiB):"
head -c $((1 << 20)) /dev/urandom >"$work/1MiB.bin"
truncate -s 6G "$work/6GiB.img"
for sample in 1MiB.bin 6GiB.img; do
  printf '%s' "$(md5sum <"$work/$sample" | cut -d' ' -f1)" | xclip -selection clipboard
  sleep 0.2
  printf '  %-10s %s\n' "$sample" "$(bench/start_to_verdict.py "$window" "$work/$sample" "MD5 sum matches" | cut -d' ' -f2)"
done
