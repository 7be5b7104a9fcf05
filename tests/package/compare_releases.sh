#!/usr/bin/env bash
# Whether two builds of the release are the same byte for byte: the
# programs and installers of the windows-x64 and windows-x86 builds in the
# trees FIRST and SECOND, and the Debian packages in the folders FIRST_DEBS
# and SECOND_DEBS. The release check of ./dev.sh (reproduce, test); its
# self-test is compare_releases_test.sh.
#
# usage: compare_releases.sh FIRST SECOND FIRST_DEBS SECOND_DEBS VERSION
set -euo pipefail
first=$1 second=$2 first_debs=$3 second_debs=$4 version=$5
different=0 compared=0
files=(build/windows-x64/win32/ulvo-md5.exe "build/windows-x64/ulvo-md5-$version-win64.msi"
       build/windows-x86/win32/ulvo-md5.exe "build/windows-x86/ulvo-md5-$version-win32.msi")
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
echo "Two builds of one tree are the same byte for byte ($compared files): ulvo-md5.exe and the" \
  "installer of each processor, and the Debian packages."
