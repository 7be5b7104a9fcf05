#!/usr/bin/env bash
# Builds ulvo-hashfile in release mode, makes a 1 GiB file, and times, in one
# run and interleaved, our whole-file digests against `openssl dgst` and
# coreutils' md5sum / sha1sum on that file in the page cache. Prints the
# median wall time of each command over the rounds and the ratios
# (ours / theirs; below 1 means we are faster). Each SHA-1 path this
# processor runs is timed too, alone against OpenSSL's SHA-1 without the SHA
# extensions (masked in OPENSSL_ia32cap, as on a processor that lacks them),
# and in the whole run against MD5 alone: the run costs the slower digest.
#
# usage: bench/compare.sh [ROUNDS]   (default 7; run ./dev.sh test once first
#                                      so that the build's packages are there)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}

command -v openssl >/dev/null || { echo "openssl is needed (apt-get install openssl)" >&2; exit 1; }
cmake --preset bench >/dev/null
cmake --build --preset bench --target ulvo-hashfile >/dev/null
tool=build/bench/bench/ulvo-hashfile

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/1GiB.bin
head -c $((1 << 30)) /dev/urandom >"$file"
cat "$file" >/dev/null  # into the page cache

mapfile -t paths < <("$tool" --sha1-paths)

# name|command; each is run once per round, in this order.
commands=(
  "ours md5|$tool --only md5 $file"
  "ours sha1|$tool --only sha1 $file"
  "ours md5+sha1|$tool $file"
  "ours md5 portable|$tool --portable --only md5 $file"
  "ours sha1 portable|$tool --portable --only sha1 $file"
  "ours md5+sha1 portable|$tool --portable $file"
  "openssl md5|openssl dgst -md5 $file"
  "openssl sha1|openssl dgst -sha1 $file"
  "openssl sha1 without SHA extensions|env OPENSSL_ia32cap=:~0x20000000 openssl dgst -sha1 $file"
  "md5sum|md5sum $file"
  "sha1sum|sha1sum $file"
)
for path in "${paths[@]}"; do
  commands+=("ours sha1 on $path|$tool --sha1-path $path --only sha1 $file"
             "ours md5+sha1, sha1 on $path|$tool --sha1-path $path $file")
done

declare -A times
for ((round = 1; round <= rounds; ++round)); do
  for entry in "${commands[@]}"; do
    name=${entry%%|*}
    start=$(date +%s.%N)
    ${entry#*|} >/dev/null
    end=$(date +%s.%N)
    times[$name]+="$(echo "$end - $start" | bc) "
  done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A m
echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "Median wall time of $rounds interleaved rounds on a cached 1 GiB file:"
for entry in "${commands[@]}"; do
  name=${entry%%|*}
  m[$name]=$(median "${times[$name]}")
  printf '  %-36s %6.3f s\n' "$name" "${m[$name]}"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN { print a + b }'; }
echo "Ratios (ours / theirs):"
printf '  %-50s %s\n' \
  "Md5OfFile vs openssl dgst -md5" "$(ratio "${m[ours md5]}" "${m[openssl md5]}")" \
  "Sha1OfFile vs openssl dgst -sha1" "$(ratio "${m[ours sha1]}" "${m[openssl sha1]}")" \
  "both digests, one read, vs both openssl dgst" \
  "$(ratio "${m[ours md5+sha1]}" "$(sum "${m[openssl md5]}" "${m[openssl sha1]}")")" \
  "both digests, one read, vs md5sum + sha1sum" \
  "$(ratio "${m[ours md5+sha1]}" "$(sum "${m[md5sum]}" "${m[sha1sum]}")")" \
  "portable MD5 vs md5sum" "$(ratio "${m[ours md5 portable]}" "${m[md5sum]}")" \
  "portable SHA-1 vs sha1sum" "$(ratio "${m[ours sha1 portable]}" "${m[sha1sum]}")" \
  "portable, both digests, vs md5sum + sha1sum" \
  "$(ratio "${m[ours md5+sha1 portable]}" "$(sum "${m[md5sum]}" "${m[sha1sum]}")")"
for path in "${paths[@]}"; do
  printf '  %-50s %s\n' \
    "SHA-1 on $path vs openssl -sha1 without SHA extensions" \
    "$(ratio "${m[ours sha1 on $path]}" "${m[openssl sha1 without SHA extensions]}")" \
    "both digests, SHA-1 on $path, vs MD5 alone" "$(ratio "${m[ours md5+sha1, sha1 on $path]}" "${m[ours md5]}")"
done
