#!/usr/bin/env bash
# The two Windows programs: each a GUI program for its processor that
# carries the icon group, the version block and the manifest, imports only
# the system's own DLLs (it is linked statically) and no debug sections;
# packed with cpack into a zip with the program at its top beside its
# licence and notices; and an installer whose tables hold what it installs
# (checked with msiinfo: the 32-bit one cannot run here).
#
# usage: windows_programs_test.sh SOURCE_DIR X64_BUILD_DIR X86_BUILD_DIR VERSION FILE_VERSION PROJECT_PAGE MAKER
set -euo pipefail
source_dir=$1
version=$4
file_version=$5
project_page=$6
maker=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"
product=${ULVO_PRODUCT_NAME:?the name of the product, as the build sets it}
program_file=${ULVO_PROGRAM:?the file name of the program, as the build sets it}

system_dlls='^(advapi32|comctl32|comdlg32|gdi32|kernel32|msvcrt|ole32|oleaut32|shell32|user32)\.dll$'

# Every version of the installer replaces every other by this code.
upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' "$source_dir/win32/package/$program_file.wxs")

# The rows of one table of an installer, tab-separated, without its header.
msi_table() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }

check_program() {
  local build=$1 kind=$2 objdump=$3 system=$4 platform=$5
  local program=$build/win32/$program_file.exe
  file "$program" | grep -q "$kind" || fail "$program is not a $kind: $(file "$program")"
  "$source_dir/tests/package/resources_test.py" exe "$program" "$source_dir/resources/$program_file.manifest" \
    "$file_version" "$version" "$maker" ||
    fail "the resources of $program"
  local dll
  for dll in $("$objdump" -p "$program" | awk '/DLL Name:/ {print tolower($3)}'); do
    [[ $dll =~ $system_dlls ]] || fail "$program needs $dll"
  done
  if "$objdump" -h "$program" | grep -q '\.debug'; then fail "$program carries debug sections"; fi

  local zip="$work/$system/$program_file-$version-$system.zip" top="$program_file-$version-$system"
  (cd "$build" && cpack -G ZIP -B "$work/$system" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack in $build"; }
  python3 - "$zip" "$top" "$program" "$source_dir" "$program_file" <<'PY' || fail "the zip of $build"
import sys, zipfile
path, top, program, source, name = sys.argv[1:]
archive = zipfile.ZipFile(path)
expected = {f"{top}/{name}.exe": program, f"{top}/LICENSE.txt": f"{source}/LICENSE",
            f"{top}/THIRD-PARTY-NOTICES.txt": f"{source}/win32/package/THIRD-PARTY-NOTICES.txt"}
if sorted(archive.namelist()) != sorted(expected):
    sys.exit(f"it holds {archive.namelist()}")
for member, original in expected.items():
    if archive.read(member) != open(original, "rb").read():
        sys.exit(f"its {member} is not {original}")
PY

  local msi="$build/$program_file-$version-$system.msi"
  local summary
  summary=$(msiinfo suminfo "$msi")
  grep -qx "Template: $platform;1033" <<<"$summary" || fail "$msi is not for $platform"
  # What Explorer's properties of the file show: its maker and product.
  grep -qxF "Author: $maker" <<<"$summary" || fail "$msi's summary names $(grep '^Author:' <<<"$summary"), not $maker"
  grep -qxF "Subject: $product $version" <<<"$summary" || fail "$msi's summary is about $(grep '^Subject:' <<<"$summary")"
  local files
  files=$(msi_table "$msi" File | cut -f3 | sort | paste -sd' ')
  [ "$files" = "LICENSE.txt THIRD-PARTY-NOTICES.txt $program_file.exe" ] || fail "$msi installs $files"
  msi_table "$msi" Directory | grep -qP "^INSTALLDIR\tUserPrograms\t$product\$" || fail "$msi installs elsewhere"
  msi_table "$msi" Directory | grep -qP '^UserPrograms\tLocalAppDataFolder\tPrograms$' ||
    fail "$msi does not install into the user's programs folder"
  # Word count 10: compressed (2), and no administrator rights needed (8).
  grep -q '^Source: 10 ' <<<"$summary" || fail "$msi asks for administrator rights"
  msi_table "$msi" Property | grep -qP '^ALLUSERS\t' && fail "$msi installs for all users"
  msi_table "$msi" Property | grep -qxF "$(printf 'ProductVersion\t%s' "$version")" || fail "$msi is not of version $version"
  msi_table "$msi" Property | grep -qxF "$(printf 'Manufacturer\t%s' "$maker")" || fail "$msi is not made by $maker"
  # The installed programs' list links the project page.
  msi_table "$msi" Property | grep -qxF "$(printf 'ARPURLINFOABOUT\t%s' "$project_page")" ||
    fail "$msi links $(msi_table "$msi" Property | grep ARPURLINFOABOUT), not $project_page"
  msi_table "$msi" Shortcut | grep -qP "^\\w+\tProgramMenuFolder\t$product\t" || fail "$msi has no Start menu shortcut"
  msi_table "$msi" Registry | grep -qF "Software\\Classes\\Applications\\$program_file.exe\\shell\\open\\command" ||
    fail "$msi registers no open command"
  msi_table "$msi" Upgrade | grep -qF "{$upgrade_code}" || fail "$msi does not replace earlier versions"
  "$source_dir/tests/win32/msi_rules.py" "$msi" || fail "$msi breaks Windows Installer's rules"
}

check_program "$2" "PE32+ executable (GUI) x86-64" x86_64-w64-mingw32-objdump win64 x64
check_program "$3" "PE32 executable (GUI) Intel 80386" i686-w64-mingw32-objdump win32 Intel
echo "1 passed, 0 failed"
