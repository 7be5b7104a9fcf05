#!/usr/bin/env bash
# The desktop entry and metainfo pass their validators, the resource script
# compiles with the MinGW resource compiler, the manual page renders without
# a warning, Debian's changelog is of the project's version and release
# date, Debian's control and copyright files name the project's page and
# its summary, and
# `cmake --install` puts the program with its manual page and
# desktop files in place (the Debian package is made from what it installs;
# ./dev.sh test builds it and checks it with lintian and autopkgtest).
#
# usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION FILE_VERSION PROJECT_PAGE MAKER PRODUCT AUTHOR
# (the build's ULVO_PROGRAM, ULVO_SUMMARY and ULVO_RELEASE_EPOCH in the
# environment)
set -euo pipefail
source_dir=$1
build_dir=$2
version=$3
file_version=$4
project_page=$5
maker=$6
product=$7
author=$8
program_file=${ULVO_PROGRAM:?the file name of the program, as the build sets it}
summary=${ULVO_SUMMARY:?the summary of the program, as the build sets it}
release_epoch=${ULVO_RELEASE_EPOCH:?the time of the release, as the build sets it}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"
resources=$source_dir/resources

desktop=$build_dir/resources/$program_file.desktop metainfo=$build_dir/resources/example.pellorin.UlvoMd5.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "metainfo"
# The validators check the form only: "Open With" offers the program for
# the MIME types of the download types' list, every one of them.
listed="MimeType=$(awk '!/^#/ && NF {printf "%s;", $1}' "$resources/download_types.txt")"
grep -qxF "$listed" "$desktop" || fail "the desktop entry's $(grep '^MimeType=' "$desktop"), not the list's $listed"
grep -qF "<release version=\"$version\" " "$metainfo" || fail "the metainfo's release: $(grep '<release ' "$metainfo")"
grep -qF "<developer_name>$maker</developer_name>" "$metainfo" || fail "the metainfo's maker: $(grep developer_name "$metainfo")"
grep -qxF "  <name>$product</name>" "$metainfo" || fail "the metainfo's name: $(grep '<name>' "$metainfo")"
grep -qxF "Name=$product" "$desktop" || fail "the desktop entry's $(grep '^Name=' "$desktop"), not $product"
# The list is read when the build is configured: an edit of it must
# configure the build again, or the entry above would keep the old types.
grep '^build build.ninja: RERUN_CMAKE' "$build_dir/build.ninja" | grep -qF " $resources/download_types.txt " ||
  fail "an edit of download_types.txt does not configure $build_dir again"

i686-w64-mingw32-windres --preprocessor=cpp -I "$resources" "$build_dir/resources/$program_file.rc" \
  -O res -o "$work/$program_file.res"
"$source_dir/tests/package/resources_test.py" res "$work/$program_file.res" "$resources/$program_file.manifest" \
  "$file_version" "$version" "$maker" || fail "resources"
"$source_dir/tests/package/resources_test.py" ico "$resources/icons/$program_file.ico" || fail "icon file"

manual=$build_dir/resources/$program_file.1
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"
grep -qF " \"$product $version\" " "$manual" || fail "the manual page's version: $(head -1 "$manual")"
grep -qF "2026 $maker." "$manual" || fail "the manual page's maker: $(grep -i copyright "$manual")"
grep -qxF "Written by $author." "$manual" || fail "the manual page's author: $(grep -i written "$manual")"
grep -qxF "$program_file \\- $summary" "$manual" || fail "the manual page's summary: $(sed -n '/^\.SH NAME/{n;p}' "$manual")"
grep -qF "<summary>${summary^}</summary>" "$metainfo" || fail "the metainfo's summary: $(grep '<summary>' "$metainfo")"
debian_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[ "${debian_version%-*}" = "$version" ] || fail "debian/changelog is of version $debian_version, not $version"
debian_time=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)
[ "$debian_time" = "$release_epoch" ] || fail "debian/changelog's release is at $debian_time, not the build's $release_epoch"
# Debian fixes the form of these files, so they repeat the product's name,
# the project page and the maker's host; they must say what the build says.
host=$(sed -E 's#^[a-z]+://([^/]+)/.*#\1#' <<<"$project_page")
control=$source_dir/debian/control copyright=$source_dir/debian/copyright
grep -qxF "Homepage: $project_page" "$control" || fail "debian/control's Homepage is not $project_page"
grep -qxF "Description: $summary" "$control" || fail "debian/control's Description is not: $summary"
grep -qxF "Source: $project_page" "$copyright" || fail "debian/copyright's Source is not $project_page"
grep -qxF "Upstream-Name: $product" "$copyright" || fail "debian/copyright's Upstream-Name is not $product"
for file in "$control" "$copyright" "$source_dir/debian/changelog"; do
  grep -oE '<[^@>]+@[^>]+>' "$file" | grep -vqF "@$host>" && fail "$file names an address outside $host"
done

DESTDIR="$work/root" cmake --install "$build_dir" --prefix /usr >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install"; }
for path in "/usr/bin/$program_file" "/usr/share/man/man1/$program_file.1" "/usr/share/applications/$program_file.desktop" \
            /usr/share/metainfo/example.pellorin.UlvoMd5.metainfo.xml \
            "/usr/share/icons/hicolor/scalable/apps/$program_file.svg" \
            "/usr/share/icons/hicolor/16x16/apps/$program_file.png" \
            "/usr/share/icons/hicolor/256x256/apps/$program_file.png"; do
  [ -s "$work/root$path" ] || fail "cmake --install puts no $path in place"
done
if find "$work/root" | grep -qE '/(tests|bench)/|ulvo-hashfile'; then fail "test files installed"; fi
echo "1 passed, 0 failed"
