#!/usr/bin/env bash
# Development entry points, for a Debian 12 machine:
#   ./dev.sh run [FILE]   install what is missing, build, start the program
#   ./dev.sh test         install what is missing, build, run every test
#   ./dev.sh check        a quicker look: build and run the plain tests only
#                         (no sanitizers, no fuzzing)
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev)
# The tests also need an oracle digest library, a Latin-1 locale, and a real
# X server with a window manager, fonts and tools to press keys, use the
# clipboard and take screenshots; a session bus and the accessibility bus
# with Python's AT-SPI client, to read the window as a screen reader does,
# and Python's X client, to ask it whether it is alive; packaging tools;
# mingw-w64 and Wine, to build the Windows programs and run the 64-bit one
# with its tests, and icoutils to read their resources; clang with its sanitizer
# and libFuzzer runtimes, and llvm-symbolizer so that sanitizer reports name
# their functions (the leak suppressions match by name).
TEST_PACKAGES=(libgtest-dev libssl-dev libbenchmark-dev locales
  xvfb xauth openbox xdotool xclip x11-apps x11-utils procps imagemagick fonts-dejavu-core
  dbus-x11 at-spi2-core python3-pyatspi python3-xlib
  python3 binutils-mingw-w64-i686 desktop-file-utils appstream dpkg-dev file
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 icoutils
  clang libclang-rt-14-dev llvm-14)

install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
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
  cmake --preset windows-x64 -DULVO_BUILD_TESTS=ON -DULVO_WERROR=ON >/dev/null
  cmake --build --preset windows-x64 --parallel "$(nproc)"
  cmake --preset windows-x86 -DULVO_WERROR=ON >/dev/null
  cmake --build --preset windows-x86 --parallel "$(nproc)"
}

run_plain_tests() {
  install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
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
  install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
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

case "${1:-}" in
  run)
    shift
    run_program "$@"
    ;;
  test) run_tests ;;
  check) run_plain_tests ;;
  fuzz)
    shift
    run_fuzzer "$@"
    ;;
  *)
    echo "usage: $0 run [FILE] | $0 test | $0 check | $0 fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
