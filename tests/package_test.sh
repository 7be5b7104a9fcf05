#!/usr/bin/env bash
# The desktop entry and metainfo pass their validators, the resource script
# compiles with the MinGW resource compiler, and the Debian package holds the
# program with its desktop files and starts.
#
# usage: package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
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

(cd "$build_dir" && cpack -G DEB -B "$work/package" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/ulvo-md5_1.0.4_*.deb)
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/ulvo-md5 ./usr/share/applications/ulvo-md5.desktop \
            ./usr/share/metainfo/example.pellorin.UlvoMd5.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/ulvo-md5.svg \
            ./usr/share/icons/hicolor/16x16/apps/ulvo-md5.png \
            ./usr/share/icons/hicolor/256x256/apps/ulvo-md5.png; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb --field "$deb" Depends)
grep -q libqt6widgets6 <<<"$depends" || fail "the package does not depend on Qt: $depends"
if grep -qE '/(tests|bench)/|ulvo-hashfile' <<<"$contents"; then fail "test files in the package"; fi

# The packaged program starts and keeps running until it is stopped.
dpkg-deb -x "$deb" "$work/root"
printf 'data' >"$work/file"
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" timeout 3 "$work/root/usr/bin/ulvo-md5" "$work/file" \
  >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/run.log"; fail "the packaged program ended with $status"; }
echo "1 passed, 0 failed"
