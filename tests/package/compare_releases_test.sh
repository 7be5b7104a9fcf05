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
files=(build/windows-x64/win32/program.exe build/windows-x64/program-win64.msi
       build/windows-x86/win32/program.exe build/windows-x86/program-win32.msi
       debs/program_9.8.7-1_amd64.deb debs/program-dbgsym_9.8.7-1_amd64.deb)

# Two equal builds in $work/a and $work/b, each Windows build naming its
# release files as CMake does.
make_builds() {
  rm -rf "$work/a" "$work/b"
  local file build
  for file in "${files[@]}"; do
    mkdir -p "$(dirname "$work/a/$file")" "$(dirname "$work/b/$file")"
    printf 'the bytes of %s\n' "$file" >"$work/a/$file"
    cp "$work/a/$file" "$work/b/$file"
  done
  printf 'win32/program.exe\nprogram-win64.msi\n' >"$work/a/build/windows-x64/release_files.txt"
  printf 'win32/program.exe\nprogram-win32.msi\n' >"$work/a/build/windows-x86/release_files.txt"
}
run() { "$compare" "$work/a" "$work/b" "$work/a/debs" "$work/b/debs" >"$work/log" 2>&1; }

make_builds
run || fail "two equal builds: $(cat "$work/log")"
grep -q '(6 files)' "$work/log" || fail "two equal builds: not every file compared: $(cat "$work/log")"
for file in "${files[@]}"; do
  make_builds
  printf 'x' >>"$work/b/$file"
  ! run || fail "$file differs, and the check passed"
  make_builds
  rm "$work/b/$file"
  ! run || fail "the second build has no $file, and the check passed"
done
make_builds
rm "$work/a/build/windows-x86/release_files.txt"
! run || fail "a build that names no release files passed"
echo "1 passed, 0 failed"
