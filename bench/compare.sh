#!/usr/bin/env bash
# Builds ulvo-hashfile in release mode, makes a 1 GiB file, and times, in one
# run and interleaved, our whole-file digests against `openssl dgst` and
# coreutils' md5sum / sha1sum on that file in the page cache. Prints the
# median wall time of each command over the rounds and the ratios
# (ours / theirs; below 1 means we are faster).
#
# Then, in rounds of their own on the same file, ratios taken round by round
# and printed as median (min-max): MD5 alone, and for each SHA-1 path this
# processor runs the whole run and SHA-1 alone, each against
#   - its floor: the block functions alone over as many blocks of data
#     already in the cache (`ulvo-hashfile --floor`); for the whole run the
#     slower lane's floor, which two cores cannot beat;
#   - OpenSSL held to the matching path by masking its processor words
#     (OPENSSL_ia32cap), as on a processor without what it masks;
#   - the same command of a peer build, when one is named: the source of
#     that commit, built the same way (for instance the build before a
#     change to the reading).
#
# usage: bench/compare.sh [ROUNDS [PEER-COMMIT]]   (default 7 rounds, no peer;
#        run ./dev.sh test once first so that the build's packages are there)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
peer=${2:-}

command -v openssl >/dev/null || { echo "openssl is needed (apt-get install openssl)" >&2; exit 1; }
cmake --preset bench >/dev/null
cmake --build --preset bench --target ulvo-hashfile >/dev/null
tool=build/bench/bench/ulvo-hashfile
if [ -n "$peer" ]; then
  # The peer's own tree and bench preset, in a folder of its own.
  peer_dir=build/compare-peer
  rm -rf "$peer_dir"
  mkdir -p "$peer_dir"
  git archive "$peer" | tar -x -C "$peer_dir"
  (cd "$peer_dir" && cmake --preset bench >/dev/null && cmake --build --preset bench --target ulvo-hashfile >/dev/null)
  peer_tool=$peer_dir/build/bench/bench/ulvo-hashfile
fi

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
  "md5sum|md5sum $file"
  "sha1sum|sha1sum $file"
)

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

# OpenSSL's SHA-1 held to the path that matches ours: its processor words
# with what the faster paths need masked ("~" clears those bits; before
# the colon CPUID leaf 1, EDX then ECX; after it leaf 7, EBX).
declare -A openssl_mask=(
  [sha-ni]=""                                     # nothing
  [avx2]=":~0x20000000"                          # SHA
  [ssse3]=":~0x20000020"                         # SHA and AVX2
  [portable]="~0x1000020000000000:~0x20000020"  # SHA, AVX2, AVX and SSSE3
)
wall() { local start; start=$(date +%s.%N); "$@" >/dev/null; echo "$(date +%s.%N) - $start" | bc; }
# median (min-max) of the numbers on stdin
spread() { sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                                              printf "%.2f (%.2f-%.2f)", m, v[1], v[NR] }'; }
divide() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a > b) ? a : b }'; }
# Prints one row: a label and the spread of the ratios given after it.
row() {
  local label=$1
  shift
  printf '  %-62s %s\n' "$label" "$(printf '%s\n' "$@" | spread)"
}

echo "Ratios of $rounds interleaved rounds on the cached 1 GiB file, median (min-max):"
md5_floor=() md5_openssl=() md5_peer=()
for ((round = 1; round <= rounds; ++round)); do
  md5=$(wall "$tool" --only md5 "$file")
  md5_floor+=("$(divide "$md5" "$(wall "$tool" --floor --only md5 "$file")")")
  md5_openssl+=("$(divide "$md5" "$(wall openssl dgst -md5 "$file")")")
  [ -z "$peer" ] || md5_peer+=("$(divide "$md5" "$(wall "$peer_tool" --only md5 "$file")")")
done
row "--only md5 / its floor" "${md5_floor[@]}"
row "--only md5 / openssl dgst -md5" "${md5_openssl[@]}"
[ -z "$peer" ] || row "--only md5 / $peer's" "${md5_peer[@]}"

for path in "${paths[@]}"; do
  mask=${openssl_mask[$path]}
  run_floor=() run_peer=() sha1_floor=() sha1_openssl=() sha1_peer=()
  for ((round = 1; round <= rounds; ++round)); do
    run=$(wall "$tool" --sha1-path "$path" "$file")
    sha1=$(wall "$tool" --sha1-path "$path" --only sha1 "$file")
    md5_alone_floor=$(wall "$tool" --floor --only md5 "$file")
    sha1_alone_floor=$(wall "$tool" --sha1-path "$path" --floor --only sha1 "$file")
    run_floor+=("$(divide "$run" "$(larger "$md5_alone_floor" "$sha1_alone_floor")")")
    sha1_floor+=("$(divide "$sha1" "$sha1_alone_floor")")
    sha1_openssl+=("$(divide "$sha1" "$(wall env ${mask:+OPENSSL_ia32cap=$mask} openssl dgst -sha1 "$file")")")
    if [ -n "$peer" ]; then
      run_peer+=("$(divide "$run" "$(wall "$peer_tool" --sha1-path "$path" "$file")")")
      sha1_peer+=("$(divide "$sha1" "$(wall "$peer_tool" --sha1-path "$path" --only sha1 "$file")")")
    fi
  done
  row "$path: whole run / the slower lane's floor" "${run_floor[@]}"
  [ -z "$peer" ] || row "$path: whole run / $peer's" "${run_peer[@]}"
  row "$path: --only sha1 / its floor" "${sha1_floor[@]}"
  row "$path: --only sha1 / openssl dgst -sha1${mask:+, OPENSSL_ia32cap=$mask}" "${sha1_openssl[@]}"
  [ -z "$peer" ] || row "$path: --only sha1 / $peer's" "${sha1_peer[@]}"
done
