#!/usr/bin/env bash
# The two Windows programs: each a GUI program for its processor that
# carries the icon group, the version block and the manifest, imports only
# the system's own DLLs (it is linked statically), and packs with cpack into
# a zip of its own.
#
# usage: windows_programs_test.sh SOURCE_DIR X64_BUILD_DIR X86_BUILD_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

system_dlls='^(advapi32|comctl32|comdlg32|gdi32|kernel32|msvcrt|ole32|oleaut32|shell32|user32)\.dll$'

check_program() {
  local build=$1 kind=$2 objdump=$3 zip=$4
  local program=$build/win32/ulvo-md5.exe
  file "$program" | grep -q "$kind" || fail "$program is not a $kind: $(file "$program")"
  "$source_dir/tests/resources_test.py" exe "$program" "$source_dir/app/ulvo-md5.manifest" ||
    fail "the resources of $program"
  local dll
  for dll in $("$objdump" -p "$program" | awk '/DLL Name:/ {print tolower($3)}'); do
    [[ $dll =~ $system_dlls ]] || fail "$program needs $dll"
  done
  (cd "$build" && cpack -G ZIP -B "$work/$zip" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack in $build"; }
  python3 - "$work/$zip/ulvo-md5-1.0.4-$zip.zip" <<'PY' || fail "the zip of $build"
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
sys.exit(0 if any(name.endswith("/ulvo-md5.exe") for name in names) else 1)
PY
}

check_program "$2" "PE32+ executable (GUI) x86-64" x86_64-w64-mingw32-objdump win64
check_program "$3" "PE32 executable (GUI) Intel 80386" i686-w64-mingw32-objdump win32
echo "1 passed, 0 failed"
