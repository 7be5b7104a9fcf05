#!/usr/bin/env bash
# Development entry points, for a Debian 12 machine. Each installs what it
# needs from Debian's packages, then runs the CMake workflows of
# CMakePresets.json (cmake --workflow --list-presets lists them). The
# commands, each the function command_NAME below (./dev.sh help prints
# this list):
#   ./dev.sh check        start here: the Linux test build and its tests
#                         (no Windows programs, sanitizers or packages)
#   ./dev.sh run [FILE]   build the release and start the program
#   ./dev.sh test         every build and every test, what CI runs
#                         (.ci/run): the Linux and Windows programs with
#                         their tests (Wine), the packages (lintian,
#                         autopkgtest, a second build compared byte for
#                         byte), the sanitizers, ThreadSanitizer, and the
#                         32-bit program in an emulated PC
#   ./dev.sh package      the Debian package in build/debian, the Windows
#                         installers and zips in build/windows-x64, -x86
#   ./dev.sh reproduce    build the release twice, in two folders, and
#                         compare the two byte for byte
#   ./dev.sh x86          the 32-bit Windows program alone, in an emulated
#                         PC (made once per machine, then kept)
#   ./dev.sh fuzz [SECONDS]  a longer differential fuzz run (default 600)
#   ./dev.sh help         this list
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# What the Linux build and its tests need is debian/control's Build-Depends:
# the package's own build takes the plain list, the developer's whole test
# run adds the build profile below.
DEV_TESTS_PROFILE=pkg.ulvo-md5.devtests
# The Windows programs: mingw-w64 (the posix thread model), wixl with
# msitools (and faketime, for its time stamps) for their installers; their
# tests: Wine, GoogleTest's sources built by the cross compiler, and
# icoutils to read the programs' resources; for the 32-bit program, an
# emulated PC made from Debian's packages (QEMU, mmdebstrap).
WINDOWS_TOOLS=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wixl msitools faketime
  wine wine64 googletest icoutils qemu-system-x86 mmdebstrap e2fsprogs)
# Debian's tools to make and check its packages.
DEBIAN_TOOLS=(dpkg-dev lintian autopkgtest xz-utils)

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

apt_install() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
}

# Installs the named packages that are not installed yet.
install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  apt_updated
  apt_install "${missing[@]}"
}

apt_updated() {
  [ -n "${APT_UPDATED:-}" ] || as_root apt-get update -q
  APT_UPDATED=1
}

# Installs debian/control's build dependencies for the build profiles given
# (none: the plain build; nocheck: the program alone).
install_build_depends() {
  install_missing dpkg-dev
  local profiles
  profiles=$(IFS=,; echo "$*")
  dpkg-checkbuilddeps ${profiles:+-P "$profiles"} 2>/dev/null && return 0
  apt_updated
  as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends \
    ${profiles:+-P "$profiles"} ./
}

workflow() {
  echo "== cmake --workflow --preset $1"
  cmake --workflow --preset "$1"
}

# Runs each stage of a whole test run even when one before it failed, so
# that one failure does not hide another; the run fails if any did. A stage
# runs as a job of its own: called as the left of `||`, bash would ignore
# set -e inside it, and a failed step would not end its stage.
failed_stages=()
stage() {
  "$@" &
  wait $! || failed_stages+=("$*")
}
end_stages() {
  if ((${#failed_stages[@]})); then
    printf 'FAILED: %s\n' "${failed_stages[@]}" >&2
    exit 1
  fi
}

upstream_version() {
  local version
  version=$(dpkg-parsechangelog -S Version)
  echo "${version%-*}"
}

# A copy of the tree in $1: what git tracks or does not ignore.
copy_tree() {
  mkdir -p "$1"
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do if [ -e "$file" ]; then printf '%s\0' "$file"; fi; done |
    xargs -0 cp --parents -t "$1"
}

# The Debian package, made as Debian makes packages, in the folder $1: a
# copy of the tree beside the orig tarball of its upstream part, then source
# and binary packages from it. Further arguments go to dpkg-buildpackage.
build_debian_package() {
  local out=$1 version upstream
  shift
  version=$(dpkg-parsechangelog -S Version)
  upstream=${version%-*}
  rm -rf "$out"
  copy_tree "$out/ulvo-md5-$upstream"
  # The upstream part: the tree without debian/, its times and owners pinned.
  tar --sort=name --mtime="@$(dpkg-parsechangelog -S Timestamp)" --owner=0 --group=0 --numeric-owner \
    --exclude="ulvo-md5-$upstream/debian" -C "$out" -cJf "$out/ulvo-md5_$upstream.orig.tar.xz" "ulvo-md5-$upstream"
  (cd "$out/ulvo-md5-$upstream" && dpkg-buildpackage -us -uc -j"$(nproc)" "$@")
}

# The Debian package checked as Debian checks packages: its own build runs
# the plain tests (its log must show them all passing), lintian on the
# source, the binary packages and the upload (no error, no warning), and
# autopkgtest, which installs the package on this machine and runs
# debian/tests on it.
test_debian_package() {
  build_debian_package build/debian 2>&1 | tee build/debian-build.log
  grep -qE '^100% tests passed, 0 tests failed out of [1-9]' build/debian-build.log ||
    { echo "FAIL: the Debian package's build ran no tests" >&2; return 1; }
  local changes
  changes=$(ls build/debian/*.changes)
  lintian --fail-on error,warning "$changes"
  as_root autopkgtest "$changes" -- null
}

# The Windows programs with their installers, and zips of them.
build_windows_packages() {
  local preset
  for preset in windows-x64 windows-x86; do
    workflow "$preset"
    (cd "build/$preset" && cpack -G ZIP)
  done
}

# A release can be checked by whoever has its source: a second build of the
# same tree, copied to another folder and made later, gives the same bytes
# as the first in build/windows-x64, build/windows-x86 and build/debian:
# both Windows programs, both installers and the Debian packages.
check_reproducible() {
  local second=build/reproduce preset
  rm -rf "$second"
  copy_tree "$second/tree"
  for preset in windows-x64 windows-x86; do
    (cd "$second/tree" && workflow "$preset")
  done
  DEB_BUILD_OPTIONS=nocheck build_debian_package "$second/debian" -b
  tests/package/compare_releases.sh . "$second/tree" build/debian "$second/debian" "$(upstream_version)"
}

command_check() {
  install_build_depends "$DEV_TESTS_PROFILE"
  workflow test
}

command_test() {
  install_build_depends "$DEV_TESTS_PROFILE"
  install_missing "${WINDOWS_TOOLS[@]}" "${DEBIAN_TOOLS[@]}"
  # The Windows programs as released, their toolkit-free tests under Wine,
  # then the Linux build with every test, the Windows programs' among them.
  stage workflow windows-x64
  stage workflow windows-x86
  stage workflow windows-x64-test
  stage workflow test-windows
  stage test_debian_package
  stage check_reproducible
  # Everything again under AddressSanitizer and UndefinedBehaviorSanitizer,
  # with the differential fuzz test from the seed corpus; then the core
  # under ThreadSanitizer, for the threads that read ahead and digest and
  # the window's thread that waits for them.
  stage workflow sanitize
  stage workflow tsan
  # The 32-bit program in the emulated PC.
  stage run_x86
  end_stages
}

# The 32-bit Windows program, its tests and its installer in an emulated PC
# (tests/x86/): this machine runs no 32-bit code itself.
run_x86() {
  workflow windows-x86
  workflow windows-x86-test
  as_root tests/x86/run_x86_tests.sh
}

command_fuzz() {
  install_build_depends "$DEV_TESTS_PROFILE"
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize --target digest_fuzzer
  mkdir -p build/sanitize/tests/fuzz/corpus
  build/sanitize/tests/digest_fuzzer -max_total_time="${1:-600}" -timeout=10 -print_final_stats=1 \
    build/sanitize/tests/fuzz/corpus tests/fuzz/corpus
}

command_run() {
  install_build_depends nocheck
  workflow release
  exec build/release/qt/ulvo-md5 "$@"
}

install_packaging() {
  install_build_depends
  install_missing "${WINDOWS_TOOLS[@]}" "${DEBIAN_TOOLS[@]}"
}

command_package() {
  install_packaging
  build_debian_package build/debian
  build_windows_packages
}

command_reproduce() {
  install_packaging
  build_windows_packages
  DEB_BUILD_OPTIONS=nocheck build_debian_package build/debian -b
  check_reproducible
}

command_x86() {
  install_missing "${WINDOWS_TOOLS[@]}"
  run_x86
}

command_help() {
  sed -n '/^#   \.\/dev\.sh/,/^[^#]/p' "${BASH_SOURCE[0]}" | grep '^#' | cut -c3-
}

main() {
  local name=${1:-}
  if [ -z "$name" ] || ! declare -F "command_$name" >/dev/null; then
    command_help >&2
    exit 2
  fi
  shift
  "command_$name" "$@"
}

# Sourced (by the test of the stage runner), it only defines its functions.
[[ "${BASH_SOURCE[0]}" != "$0" ]] || main "$@"
