#!/usr/bin/env bash
# Development entry points, for a Debian 12 machine:
#   ./dev.sh run [FILE]   install what is missing, build, start the program
#   ./dev.sh test         install what is missing, build, run every test
#   ./dev.sh check        a quicker look: build and run the plain tests only
#                         (no sanitizers, no fuzzing, no packages)
#   ./dev.sh package      the Debian package in build/debian, the Windows
#                         installers and zips in build/windows-x64, -x86
#   ./dev.sh reproduce    build the release twice, in two folders, and
#                         compare the two byte for byte
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev)
# The tests also need an oracle digest library, a Latin-1 locale, and a real
# X server with a window manager, fonts and tools to press keys, use the
# clipboard and take screenshots; a session bus and the accessibility bus
# with Python's AT-SPI client, to read the window as a screen reader does,
# and Python's X client, to ask it whether it is alive; packaging tools;
# Wine, to run the 64-bit Windows program with its tests, and icoutils to
# read the programs' resources; clang with its sanitizer
# and libFuzzer runtimes, and llvm-symbolizer so that sanitizer reports name
# their functions (the leak suppressions match by name).
TEST_PACKAGES=(libgtest-dev libssl-dev libbenchmark-dev locales
  xvfb xauth openbox xdotool xclip x11-apps x11-utils procps imagemagick fonts-dejavu-core
  dbus-x11 at-spi2-core python3-pyatspi python3-xlib
  python3 binutils-mingw-w64-i686 desktop-file-utils appstream file
  wine wine64 icoutils clang libclang-rt-14-dev llvm-14)
# The packages: Debian's tools, mingw-w64 for the Windows programs, and wixl
# with msitools (and faketime, for its time stamps) for their installers.
PACKAGING_PACKAGES=(dpkg-dev debhelper lintian autopkgtest xz-utils
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wixl msitools faketime)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

# The Windows programs from the presets: the 64-bit one with its tests,
# which run under Wine, and the 32-bit one, which only builds here.
build_windows() {
  build_preset windows-x64 -DULVO_BUILD_TESTS=ON -DULVO_WERROR=ON
  build_preset windows-x86 -DULVO_WERROR=ON
}

# Configures and builds one of CMakePresets.json's builds; further arguments
# go to the configuration.
build_preset() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" --parallel "$(nproc)"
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

# The Debian package checked as Debian checks packages: lintian on the
# source, the binary packages and the upload (no error, no warning), and
# autopkgtest, which installs the package on this machine and runs
# debian/tests on it.
test_debian_package() {
  build_debian_package build/debian
  local changes
  changes=$(ls build/debian/*.changes)
  lintian --fail-on error,warning "$changes"
  as_root autopkgtest "$changes" -- null
}

# The Windows programs with their installers, and zips of them.
build_windows_packages() {
  local preset
  for preset in windows-x64 windows-x86; do
    build_preset "$preset"
    (cd "build/$preset" && cpack -G ZIP)
  done
}

# A release can be checked by whoever has its source: a second build of the
# same tree, copied to another folder and made later, gives the same bytes
# as the first in build/windows-x64, build/windows-x86 and build/debian:
# both Windows programs, both installers and the Debian packages.
check_reproducible() {
  local second=build/reproduce preset file different=0 version
  version=$(dpkg-parsechangelog -S Version)
  rm -rf "$second"
  copy_tree "$second/tree"
  for preset in windows-x64 windows-x86; do
    (cd "$second/tree" && build_preset "$preset")
  done
  DEB_BUILD_OPTIONS=nocheck build_debian_package "$second/debian" -b
  for file in build/windows-x64/win32/ulvo-md5.exe "build/windows-x64/ulvo-md5-${version%-*}-win64.msi" \
              build/windows-x86/win32/ulvo-md5.exe "build/windows-x86/ulvo-md5-${version%-*}-win32.msi"; do
    cmp "$file" "$second/tree/$file" || different=1
  done
  for file in build/debian/*.deb; do
    cmp "$file" "$second/debian/${file##*/}" || different=1
  done
  if ((different)); then echo "FAIL: two builds of one tree differ" >&2; return 1; fi
  echo "Two builds of one tree are the same byte for byte: ulvo-md5.exe and the installer of each" \
    "processor, and the Debian packages."
}

run_plain_tests() {
  install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"
  build_windows
  configure_and_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVO_BUILD_TESTS=ON -DULVO_WERROR=ON \
    -DULVO_WINDOWS_X64_BUILD="$PWD/build/windows-x64" -DULVO_WINDOWS_X86_BUILD="$PWD/build/windows-x86"
  ctest --test-dir build/test --output-on-failure --parallel "$(nproc)" --timeout 900
  # The toolkit-free tests on Windows, under Wine (the 4 GiB message, label
  # slow, runs in the Linux build only).
  ctest --test-dir build/windows-x64 --output-on-failure --parallel "$(nproc)" --timeout 900 -LE slow
}

run_tests() {
  run_plain_tests
  test_debian_package
  check_reproducible

  # Everything again under AddressSanitizer and UndefinedBehaviorSanitizer,
  # built with clang, with the differential fuzz test from the seed corpus.
  # The 4 GiB message (label slow) runs only above: under the sanitizers it
  # takes minutes and reaches no code the other engine tests do not.
  configure_and_build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DULVO_BUILD_TESTS=ON -DULVO_WERROR=ON -DULVO_SANITIZE=ON -DULVO_FUZZ=ON
  ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer \
  LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure --parallel "$(nproc)" --timeout 900 -LE slow

  # The engines, the file layer, the model and the hash run under
  # ThreadSanitizer, for the threads that read ahead and digest and the
  # window's thread that waits for them. Qt's libraries are not built for
  # it, so the window's own tests stay out.
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DULVO_BUILD_TESTS=ON -DULVO_WERROR=ON -DULVO_TSAN=ON >/dev/null
  cmake --build build/tsan --parallel "$(nproc)" --target digest_tests window_tests verify_tests
  for tests in digest_tests window_tests verify_tests; do
    TSAN_OPTIONS=halt_on_error=1 "build/tsan/tests/$tests"
  done
}

# A longer differential fuzz run: ./dev.sh fuzz [SECONDS] (default 600).
run_fuzzer() {
  install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"
  configure_and_build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DULVO_BUILD_TESTS=ON -DULVO_WERROR=ON -DULVO_SANITIZE=ON -DULVO_FUZZ=ON
  mkdir -p build/sanitize/tests/fuzz-corpus
  build/sanitize/tests/digest_fuzzer -max_total_time="${1:-600}" -timeout=10 -print_final_stats=1 \
    build/sanitize/tests/fuzz-corpus tests/fuzz/corpus
}

run_program() {
  install_missing "${BUILD_PACKAGES[@]}"
  configure_and_build build/release -DCMAKE_BUILD_TYPE=Release
  exec build/release/app/ulvo-md5 "$@"
}

# What the packages are built with: the tools, and the build dependencies
# that debian/control names.
install_packaging() {
  install_missing "${BUILD_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends ./ >/dev/null
}

run_packaging() {
  install_packaging
  build_debian_package build/debian
  build_windows_packages
}

run_reproduce() {
  install_packaging
  build_windows_packages
  DEB_BUILD_OPTIONS=nocheck build_debian_package build/debian -b
  check_reproducible
}

case "${1:-}" in
  run)
    shift
    run_program "$@"
    ;;
  test) run_tests ;;
  check) run_plain_tests ;;
  package) run_packaging ;;
  reproduce) run_reproduce ;;
  fuzz)
    shift
    run_fuzzer "$@"
    ;;
  *)
    echo "usage: $0 run [FILE] | $0 test | $0 check | $0 package | $0 reproduce | $0 fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
