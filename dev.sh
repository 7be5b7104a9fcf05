#!/usr/bin/env bash
# Development entry points, for a Debian 12 machine:
#   ./dev.sh run [FILE]   install what is missing, build, start the program
#   ./dev.sh test         install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev)
# The tests also need an oracle digest library, a Latin-1 locale, and a real
# X server with a window manager, fonts and tools to press keys, use the
# clipboard and take screenshots.
TEST_PACKAGES=(libgtest-dev libssl-dev libbenchmark-dev locales
  xvfb xauth openbox xdotool xclip x11-apps imagemagick fonts-dejavu-core
  python3 binutils-mingw-w64-i686 desktop-file-utils appstream dpkg-dev file)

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

run_tests() {
  install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  configure_and_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVO_BUILD_TESTS=ON -DULVO_WERROR=ON
  ctest --test-dir build/test --output-on-failure --parallel "$(nproc)" --timeout 900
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
  *)
    echo "usage: $0 run [FILE] | $0 test" >&2
    exit 2
    ;;
esac
