#!/usr/bin/env bash
# The 32-bit Windows program under test, in the emulated PC of
# make_guest.sh (made once per machine, kept outside the work tree): its
# toolkit-free test programs, the program end to end and its installer
# (guest_job.sh says what each checks). The programs come from the
# windows-x86 and windows-x86-test builds; the logs, the PC's console and a
# screenshot of the window are left in build/x86-guest.
#
# usage: run_x86_tests.sh   (as root; ./dev.sh x86 builds first and runs it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/../.." && pwd)
out=build/x86-guest
for file in build/windows-x86/release_files.txt build/windows-x86-test/tests/digest_tests.exe; do
  [ -f "$tree/$file" ] || { echo "FAIL: no $file: build the windows-x86 and windows-x86-test presets first" >&2; exit 1; }
done
guest=$("$here/make_guest.sh")
source "$here/big_file.sh"
rm -rf "${tree:?}/$out"
mkdir -p "$tree/$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The tests of the windows-x86-test build as CTest lists them: those that
# are not Windows programs (the setup of their fixtures) run here, the
# programs in the PC.
ctest --test-dir "$tree/build/windows-x86-test" --show-only=json-v1 >"$scratch/listed.json"
python3 "$here/listed_tests.py" prepare "$scratch/listed.json" "$tree" "$tree/$out/tests.json"

# The file past 4 GiB, digested here by coreutils, for the PC to compare.
make_big_file "$scratch/big.img"
echo "$big_file_size $(md5sum <"$scratch/big.img" | cut -d' ' -f1) $(sha1sum <"$scratch/big.img" | cut -d' ' -f1)" \
  >"$tree/$out/big_file.txt"

status=0
ULVO_GUEST=$guest "$here/run_in_guest.sh" tests/x86/guest_job.sh "$out" 2400 || status=$?
cat "$tree/$out/job.log" 2>/dev/null || true
exit "$status"
