#!/usr/bin/env bash
# The upstream tarball's checker (source_tarball_check.sh) fed a tree of its
# own and tarballs made of it: one that holds what git tracks passes; one
# with a file more (a compiled Python module a test run left), one without a
# tracked file, and one with debian/ in it fail, each naming the file.
#
# usage: source_tarball_check_test.sh SOURCE_TARBALL_CHECK.sh
set -euo pipefail
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"

tree=$work/tree
mkdir -p "$tree/tests" "$tree/debian"
printf 'code\n' >"$tree/main.cpp"
printf 'test\n' >"$tree/tests/check.py"
printf 'packaging\n' >"$tree/debian/rules"
git -C "$tree" init -q
git -C "$tree" add .
git -C "$tree" -c user.name=test -c user.email=test@example.org commit -qm tree

# TARBALL of the files given, under the top folder project-1.0.
tarball() {
  local name=$1
  shift
  rm -rf "$work/top"
  mkdir -p "$work/top/project-1.0"
  for file in "$@"; do
    mkdir -p "$work/top/project-1.0/$(dirname "$file")"
    printf 'x\n' >"$work/top/project-1.0/$file"
  done
  tar -C "$work/top" -cJf "$work/$name.tar.xz" project-1.0
}

tarball good main.cpp tests/check.py
"$check" "$work/good.tar.xz" "$tree" >"$work/out" || fail "a tarball of what git tracks: $(cat "$work/out")"

tarball extra main.cpp tests/check.py tests/__pycache__/check.cpython-311.pyc
! "$check" "$work/extra.tar.xz" "$tree" >"$work/out" || fail "a tarball with a compiled module passed"
grep -qx 'in the tarball, not tracked: tests/__pycache__/check.cpython-311.pyc' "$work/out" || fail "reported: $(cat "$work/out")"

tarball missing main.cpp
! "$check" "$work/missing.tar.xz" "$tree" >"$work/out" || fail "a tarball without a tracked file passed"
grep -qx 'tracked, not in the tarball: tests/check.py' "$work/out" || fail "reported: $(cat "$work/out")"

tarball debian main.cpp tests/check.py debian/rules
! "$check" "$work/debian.tar.xz" "$tree" >"$work/out" || fail "a tarball with debian/ passed"
echo "1 passed, 0 failed"
