#!/usr/bin/env bash
# The desktop entry and metainfo pass their validators, the resource script
# compiles with the MinGW resource compiler, the manual page renders without
# a warning, Debian's changelog is of the project's version, and
# `cmake --install` puts the program with its manual page and
# desktop files in place (the Debian package is made from what it installs;
# ./dev.sh test builds it and checks it with lintian and autopkgtest).
#
# usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source_dir=$1
build_dir=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

desktop-file-validate "$source_dir/app/ulvo-md5.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$build_dir/app/example.pellorin.UlvoMd5.metainfo.xml" || fail "metainfo"

i686-w64-mingw32-windres --preprocessor=cpp -I "$source_dir/app" "$source_dir/app/ulvo-md5.rc" \
  -O res -o "$work/ulvo-md5.res"
"$source_dir/tests/resources_test.py" res "$work/ulvo-md5.res" "$source_dir/app/ulvo-md5.manifest" ||
  fail "resources"
"$source_dir/tests/resources_test.py" ico "$source_dir/app/icons/ulvo-md5.ico" || fail "icon file"

manual=$build_dir/app/ulvo-md5.1
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"
grep -qF " \"Ulvo MD5 $version\" " "$manual" || fail "the manual page's version: $(head -1 "$manual")"
debian_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[ "${debian_version%-*}" = "$version" ] || fail "debian/changelog is of version $debian_version, not $version"

DESTDIR="$work/root" cmake --install "$build_dir" --prefix /usr >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install"; }
for path in /usr/bin/ulvo-md5 /usr/share/man/man1/ulvo-md5.1 /usr/share/applications/ulvo-md5.desktop \
            /usr/share/metainfo/example.pellorin.UlvoMd5.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/ulvo-md5.svg \
            /usr/share/icons/hicolor/16x16/apps/ulvo-md5.png \
            /usr/share/icons/hicolor/256x256/apps/ulvo-md5.png; do
  [ -s "$work/root$path" ] || fail "cmake --install puts no $path in place"
done
if find "$work/root" | grep -qE '/(tests|bench)/|ulvo-hashfile'; then fail "test files installed"; fi
echo "1 passed, 0 failed"
