#!/usr/bin/env bash
# The release check must notice any one file of the release that differs
# between two builds, an installer or a package as much as a program, and
# a file the second build lacks; two equal builds pass.
#
# usage: compare_releases_test.sh COMPARE_RELEASES.sh
set -euo pipefail
compare=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"
version=9.8.7
files=(build/windows-x64/win32/ulvo-md5.exe "build/windows-x64/ulvo-md5-$version-win64.msi"
       build/windows-x86/win32/ulvo-md5.exe "build/windows-x86/ulvo-md5-$version-win32.msi"
       debs/ulvo-md5_${version}-1_amd64.deb debs/ulvo-md5-dbgsym_${version}-1_amd64.deb)

# Two equal builds in $work/a and $work/b.
make_builds() {
  rm -rf "$work/a" "$work/b"
  local file
  for file in "${files[@]}"; do
    mkdir -p "$(dirname "$work/a/$file")" "$(dirname "$work/b/$file")"
    printf 'the bytes of %s\n' "$file" >"$work/a/$file"
    cp "$work/a/$file" "$work/b/$file"
  done
}
run() { "$compare" "$work/a" "$work/b" "$work/a/debs" "$work/b/debs" "$version" >"$work/log" 2>&1; }

make_builds
run || fail "two equal builds: $(cat "$work/log")"
for file in "${files[@]}"; do
  make_builds
  printf 'x' >>"$work/b/$file"
  ! run || fail "$file differs, and the check passed"
  make_builds
  rm "$work/b/$file"
  ! run || fail "the second build has no $file, and the check passed"
done
echo "1 passed, 0 failed"
