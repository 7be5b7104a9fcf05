#!/usr/bin/env bash
# Whether two builds of the release are the same byte for byte: the
# programs and installers of the windows-x64 and windows-x86 builds in the
# trees FIRST and SECOND, as each build's release_files.txt in FIRST names
# them, and the Debian packages in the folders FIRST_DEBS and SECOND_DEBS.
# The release check of ./dev.sh (reproduce, test); its self-test is
# compare_releases_test.sh.
#
# usage: compare_releases.sh FIRST SECOND FIRST_DEBS SECOND_DEBS
set -euo pipefail
first=$1 second=$2 first_debs=$3 second_debs=$4
different=0 compared=0
files=()
for build in build/windows-x64 build/windows-x86; do
  [ -s "$first/$build/release_files.txt" ] || { echo "FAIL: $first/$build names no release files" >&2; exit 1; }
  while read -r file; do files+=("$build/$file"); done <"$first/$build/release_files.txt"
done
for file in "${files[@]}"; do
  cmp "$first/$file" "$second/$file" || different=1
  compared=$((compared + 1))
done
debs=("$first_debs"/*.deb)
[ -e "${debs[0]}" ] || { echo "FAIL: no Debian package in $first_debs" >&2; exit 1; }
for file in "${debs[@]}"; do
  cmp "$file" "$second_debs/${file##*/}" || different=1
  compared=$((compared + 1))
done
if ((different)); then echo "FAIL: two builds of one tree differ" >&2; exit 1; fi
echo "Two builds of one tree are the same byte for byte ($compared files): the Windows program and" \
  "the installer of each processor, and the Debian packages."
