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
#                         byte), the sanitizers, ThreadSanitizer, the core
#                         on other processors, the 32-bit program in an
#                         emulated PC, and package and check on the other
#                         Debian release
#   ./dev.sh package      the Debian packages in build/debian (and for
#                         arm64, cross-built, in build/debian-arm64), the
#                         Windows installers and zips in build/windows-x64,
#                         -x86
#   ./dev.sh reproduce    build the release twice, in two folders, and
#                         compare the two byte for byte
#   ./dev.sh x86          the 32-bit Windows program alone, in an emulated
#                         PC (made once per machine, then kept)
#   ./dev.sh arches       the toolkit-free core and its tests on arm64,
#                         armhf, i386 and s390x, cross-built and run under
#                         QEMU's user-mode emulation
#   ./dev.sh fuzz [SECONDS]  a longer differential fuzz run (default 600)
#   ./dev.sh help         this list
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# What the Linux build and its tests need is debian/control's Build-Depends:
# the package's own build takes the plain list, the developer's whole test
# run adds the build profile below.
DEV_TESTS_PROFILE=pkg.ulvo-md5.devtests
# The Windows programs: mingw-w64 (the posix thread model), wixl with
# msitools (and faketime, for its time stamps) for their installers.
WINDOWS_BUILD_TOOLS=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wixl msitools faketime)
# Their tests: Wine, GoogleTest's sources built by the cross compiler, and
# icoutils to read the programs' resources; for the 32-bit program, an
# emulated PC made from Debian's packages (QEMU, mmdebstrap).
WINDOWS_TEST_TOOLS=(wine wine64 googletest icoutils qemu-system-x86 mmdebstrap e2fsprogs)
WINDOWS_TOOLS=("${WINDOWS_BUILD_TOOLS[@]}" "${WINDOWS_TEST_TOOLS[@]}")
# The sanitizers' builds: clang with its sanitizer and libFuzzer runtimes,
# and llvm-symbolizer so that their reports name their functions.
SANITIZER_TOOLS=(clang libclang-rt-dev llvm)
# Debian's tools to make its packages, and to check them.
DEBIAN_BUILD_TOOLS=(dpkg-dev xz-utils)
DEBIAN_TOOLS=("${DEBIAN_BUILD_TOOLS[@]}" lintian autopkgtest)
# The other processors the core is tested on (each a CMake preset
# linux-ARCH), with Debian's cross compiler for each, QEMU's user-mode
# emulators to run their programs, and GoogleTest's sources.
ARCHES=(arm64 armhf i386 s390x)
ARCH_TOOLS=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu g++-s390x-linux-gnu
  qemu-user-static googletest)

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "dev.sh: installing Debian's packages needs root, and there is no sudo here: run it as root, or install sudo" >&2
    exit 1
  fi
}

# apt-get as root, waiting for the lock that another apt holds (a second
# ./dev.sh, the system's own updates), and saying so, rather than failing:
# apt-get waits for dpkg's lock itself when asked to, but not for that of
# its package lists.
apt_get() {
  local said status
  said=$(mktemp)
  for _ in $(seq 120); do
    status=0
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$said" || status=$?
    cat "$said" >&2
    if [ "$status" = 0 ] || ! grep -q 'Could not get lock' "$said"; then
      rm -f "$said"
      return "$status"
    fi
    echo "dev.sh: waiting for apt's lock, which another apt holds" >&2
    sleep 5
  done
  rm -f "$said"
  return "$status"
}

apt_install() {
  apt_get install -y -q --no-install-recommends "$@"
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
  [ -n "${APT_UPDATED:-}" ] || apt_get update -q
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
  apt_get build-dep -y -q --no-install-recommends ${profiles:+-P "$profiles"} ./
}

# The build dependencies of the arm64 package, which is cross-built: those
# that run on the build machine are this machine's, the libraries arm64's,
# from Debian's multiarch, and the cross compiler Debian's for building
# packages for arm64 (crossbuild-essential-arm64), which no Build-Depends
# names. Its tests are left out: they would need arm64.
install_arm64_build_depends() {
  install_missing dpkg-dev crossbuild-essential-arm64
  dpkg-checkbuilddeps -a arm64 -P nocheck 2>/dev/null && return 0
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    as_root dpkg --add-architecture arm64
    APT_UPDATED=
  fi
  apt_updated
  apt_get build-dep -y -q --no-install-recommends -a arm64 -P nocheck ./
}

workflow() {
  await_prebuilt "$1" || true
  echo "== cmake --workflow --preset $1"
  cmake --workflow --preset "$1"
}

# The builds of a whole test run's later stages, made beforehand one after
# another at the lowest priority there is (SCHED_IDLE): they take only the
# processors' time the stages before them leave idle (a test waiting for a
# window, Wine starting, the emulated PC booting, a download), never a
# stage's own, and the stage then finds its build made. First the other
# release's system, which waits most on downloads. What fails here is made
# again by its stage, where its failure shows. Each is marked done in
# PREBUILT with its exit status.
PREBUILT=build/prebuilt
prebuilder=
prebuild_in_background() {
  rm -rf "$PREBUILT"
  mkdir -p "$PREBUILT"
  (
    chrt --idle --pid 0 "$BASHPID" 2>/dev/null || renice -n 19 -p "$BASHPID" >/dev/null
    local preset status
    # Its chroot is made as root: without a prompt for a password here.
    if [ "$(id -u)" -eq 0 ]; then
      status=0
      tests/package/other_release.sh prepare >"$PREBUILT/other-release.log" 2>&1 || status=$?
      echo "$status" >"$PREBUILT/other-release.done"
    fi
    for preset in sanitize tsan "${ARCHES[@]/#/linux-}" windows-x86-test; do
      status=0
      { cmake --preset "$preset" && cmake --build --preset "$preset"; } >"$PREBUILT/$preset.log" 2>&1 || status=$?
      echo "$status" >"$PREBUILT/$preset.done"
    done
  ) </dev/null &
  prebuilder=$!
}
# Waits until what is made beforehand under the name $1 is done, if it is
# being made; true if it was made.
await_prebuilt() {
  [ -n "$prebuilder" ] || return 1
  while [ ! -e "$PREBUILT/$1.done" ] && kill -0 "$prebuilder" 2>/dev/null; do sleep 1; done
  [ "$(cat "$PREBUILT/$1.done" 2>/dev/null)" = 0 ]
}

# Runs each stage of a whole test run even when one before it failed, so
# that one failure does not hide another; the run fails if any did. A stage
# runs as a job of its own: called as the left of `||`, bash would ignore
# set -e inside it, and a failed step would not end its stage. At the end,
# each stage's result and time, where the tail of a CI log shows where a
# run's time went.
failed_stages=()
stage_results=()
stage() {
  local start=$SECONDS result=passed
  "$@" &
  wait $! || { failed_stages+=("$*"); result=failed; }
  stage_results+=("$*: $result in $((SECONDS - start)) s")
}
end_stages() {
  printf '%s\n' "${stage_results[@]}"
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

# A copy of the tree in $1: what git tracks, as the work tree has it, and
# nothing else, whatever a run before has left in the work tree.
copy_tree() {
  mkdir -p "$1"
  git ls-files -z --cached |
    while IFS= read -r -d '' file; do if [ -e "$file" ]; then printf '%s\0' "$file"; fi; done |
    xargs -0 cp --parents -t "$1"
}

# The Debian package, made as Debian makes packages, in the folder $1: a
# copy of the tree beside the orig tarball of its upstream part, then source
# and binary packages from it. Further arguments go to dpkg-buildpackage.
build_debian_package() {
  local out=$1 source version upstream
  shift
  source=$(dpkg-parsechangelog -S Source)
  version=$(dpkg-parsechangelog -S Version)
  upstream=${version%-*}
  rm -rf "$out"
  copy_tree "$out/$source-$upstream"
  # The upstream part: the tree without debian/, its times and owners pinned.
  tar --sort=name --mtime="@$(dpkg-parsechangelog -S Timestamp)" --owner=0 --group=0 --numeric-owner \
    --exclude="$source-$upstream/debian" -C "$out" -cJf "$out/${source}_$upstream.orig.tar.xz" "$source-$upstream"
  tests/package/source_tarball_check.sh "$out/${source}_$upstream.orig.tar.xz" . ||
    { echo "dev.sh: the upstream tarball holds other files than git tracks" >&2; return 1; }
  (cd "$out/$source-$upstream" && dpkg-buildpackage -us -uc -j"$(nproc)" "$@")
}

# The arm64 package, cross-built as Debian cross-builds packages, in $1.
build_arm64_package() {
  DEB_BUILD_OPTIONS=nocheck build_debian_package "$1" -a arm64 -Pnocheck -B
}

# The Debian package checked as Debian checks packages: its own build runs
# the plain tests (its log must show them all passing), lintian on the
# source, the binary packages and the upload (no error, no warning), and
# autopkgtest, which installs the package on this machine and runs
# debian/tests on it; and the arm64 package, cross-built, by lintian.
test_debian_package() {
  build_debian_package build/debian 2>&1 | tee build/debian-build.log
  local counts
  counts=$(test_counts "$(ls build/debian/*/obj-*/ctest-report.xml 2>/dev/null | head -1)") ||
    { echo "FAIL: the Debian package's build's tests: $counts" >&2; return 1; }
  echo "The Debian package's build: $counts"
  local changes
  changes=$(ls build/debian/*.changes)
  lintian --fail-on error,warning "$changes"
  as_root autopkgtest "$changes" -- null
  build_arm64_package build/debian-arm64 >build/debian-arm64-build.log 2>&1 ||
    { tail -30 build/debian-arm64-build.log; echo "FAIL: the arm64 package (build/debian-arm64-build.log)" >&2; return 1; }
  lintian --fail-on error,warning build/debian-arm64/*.changes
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
  tests/package/compare_releases.sh . "$second/tree" build/debian "$second/debian"
}

command_check() {
  install_build_depends "$DEV_TESTS_PROFILE"
  workflow test
}

command_test() {
  # What this machine lacks for a test (FUSE, a mount namespace, weston)
  # fails the test here, where a test would otherwise skip, saying why.
  export ULVO_NO_SKIPS=1
  install_build_depends "$DEV_TESTS_PROFILE"
  install_arm64_build_depends
  install_missing "${WINDOWS_TOOLS[@]}" "${DEBIAN_TOOLS[@]}" "${ARCH_TOOLS[@]}" "${SANITIZER_TOOLS[@]}"
  prebuild_in_background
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
  # The core on other processors, under QEMU's user-mode emulation.
  stage run_arches
  # The 32-bit program in the emulated PC.
  stage run_x86
  # The other Debian release, from a pristine system of it.
  stage run_other_release
  [ -z "$prebuilder" ] || wait "$prebuilder" || true
  end_stages
}

# ./dev.sh package and ./dev.sh check on the other Debian release, in a
# pristine system of it (tests/package/other_release.sh), and its lintian
# on the packages made there; the log in build/other-release.log.
run_other_release() {
  mkdir -p build
  local step=both
  : >build/other-release.log
  if await_prebuilt other-release; then
    step=finish
    cp "$PREBUILT/other-release.log" build/other-release.log
  fi
  as_root tests/package/other_release.sh "$step" 2>&1 | tee -a build/other-release.log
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
  install_missing "${SANITIZER_TOOLS[@]}"
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize --target digest_fuzzer
  mkdir -p build/sanitize/tests/fuzz/corpus
  build/sanitize/tests/digest_fuzzer -max_total_time="${1:-600}" -timeout=10 -print_final_stats=1 \
    build/sanitize/tests/fuzz/corpus tests/fuzz/corpus
}

command_run() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "dev.sh: the program needs a graphical session (X11 or Wayland), and there is none here (no DISPLAY, no WAYLAND_DISPLAY)" >&2
    exit 1
  fi
  install_build_depends nocheck
  workflow release
  exec "build/release/$(head -1 build/release/release_files.txt)" "$@"
}

# What making the packages needs, and nothing that only checks them.
install_packaging() {
  install_build_depends
  install_arm64_build_depends
  install_missing "${WINDOWS_BUILD_TOOLS[@]}" "${DEBIAN_BUILD_TOOLS[@]}"
}

command_package() {
  install_packaging
  build_debian_package build/debian
  build_arm64_package build/debian-arm64
  build_windows_packages
}

command_reproduce() {
  install_packaging
  build_windows_packages
  DEB_BUILD_OPTIONS=nocheck build_debian_package build/debian -b
  check_reproducible
}

command_x86() {
  install_build_depends
  install_missing "${WINDOWS_TOOLS[@]}"
  run_x86
}

# The toolkit-free core and its tests built for each of ARCHES and run under
# QEMU's user-mode emulation (the presets linux-ARCH), then each
# architecture's result on a line of its own, as its tests' JUnit report
# counts them; fails if any test failed, or none ran.
run_arches() {
  local arch report failed=0 results=()
  for arch in "${ARCHES[@]}"; do
    report=build/test-logs/linux-$arch.xml
    rm -f "$report"
    workflow "linux-$arch" || failed=1
    results+=("$arch: $(test_counts "$report")") || failed=1
  done
  printf '%s\n' "${results[@]}"
  return "$failed"
}

# "N passed, M failed, K skipped" as the JUnit report $1 counts its tests;
# fails when there is none, when one failed, or when none ran.
test_counts() {
  local tests failures skipped
  if [ ! -s "$1" ]; then
    echo "no test ran, the build failed (above)"
    return 1
  fi
  count() { grep -oE "\b$1=\"[0-9]+\"" "$2" | head -1 | grep -oE '[0-9]+'; }
  tests=$(count tests "$1") failures=$(count failures "$1") skipped=$(count skipped "$1")
  echo "$((tests - failures - skipped)) passed, $failures failed, $skipped skipped"
  [ "$failures" = 0 ] && [ "$tests" -gt "$skipped" ]
}

command_arches() {
  install_build_depends
  install_missing "${ARCH_TOOLS[@]}"
  run_arches
}

command_help() {
  sed -n '/^#   \.\/dev\.sh/,/^[^#]/p' "${BASH_SOURCE[0]}" | grep '^#' | cut -c3-
}

main() {
  local name=${1:-}
  if [ -n "$name" ] && ! declare -F "command_$name" >/dev/null; then
    echo "dev.sh: there is no command $name; the commands are:" >&2
  fi
  if [ -z "$name" ] || ! declare -F "command_$name" >/dev/null; then
    command_help >&2
    exit 2
  fi
  shift
  "command_$name" "$@"
}

# Sourced (by the test of the stage runner), it only defines its functions.
[[ "${BASH_SOURCE[0]}" != "$0" ]] || main "$@"
