#!/usr/bin/env bash
# Run in the emulated PC by run_x86_tests.sh, in the work tree: the 32-bit
# Windows program as its users have it, under 32-bit Wine in a 32-bit
# prefix, on an X server with a window manager.
#   1. The tests of the windows-x86-test build, as run_x86_tests.sh took
#      them from CTest (tests.json in OUT): each test program run whole.
#   2. The program end to end: the green, teal and red verdicts on a file
#      whose name is past Windows' 260 characters, Escape ending it with exit
#      code 0, and a file past 4 GiB digested exactly, its progress shown
#      truly all along; a screenshot of the window.
#   3. The installer: installed, the program opened on a file through its
#      "Open with" command, removed with nothing left.
# Every Wine process costs seconds here, so each check starts as few as it
# can. OUT (the first argument) holds big_file.txt from the host, the logs
# and the screenshot; the last line counts the parts that passed and failed.
# A failed check prints what it saw, and a failed test program all it
# printed.
set -uo pipefail
out=$1
tree=$PWD
source "$tree/build/windows-x86/release_facts.sh"
export ULVO_PRODUCT_NAME
program_file=$ULVO_PROGRAM maker=$ULVO_MAKER
{ read -r program; read -r installer; } <"$tree/build/windows-x86/release_files.txt"
exe=$tree/build/windows-x86/$program
tests=$tree/build/windows-x86-test/tests
export WINEPREFIX=/root/wine32 WINE_LOADER=wine
wine=$tree/tests/win32/wine.sh
work=/tmp/work
mkdir -p "$work"
source "$tree/tests/desktop/desktop_session.sh"
source "$tree/tests/desktop/window_checks.sh"
source "$tree/tests/x86/big_file.sh"
# The program as start_program starts it; every Wine process costs seconds
# here, so its window gets longer to come and settle than on the host.
program=("$wine" "$exe")
app_log=$out/app.log window_wait=120 window_settle=2
pids=()

passed=0 failed=0
# Runs one part in a subshell (a failed check ends only that part) and
# counts it.
part() {
  local name=$1 started=$SECONDS
  shift
  echo "== $name"
  if ("$@"); then
    passed=$((passed + 1))
    echo "== $name: passed ($((SECONDS - started)) s)"
  else
    failed=$((failed + 1))
    echo "== $name: FAILED ($((SECONDS - started)) s)"
  fi
  # A part that failed may have left the program running: its window must
  # not stand in for the next part's.
  pkill -f "$program_file\\.exe" && sleep 5
  return 0
}

# The name the program's Windows knows a file by: the root is drive Z:.
windows_name() { printf 'Z:%s' "${1//\//\\}"; }

start_desktop() {
  start_x_desktop "$out" || return 1
  # One server for every Wine process of the job, with the prefix's
  # services up before the first test.
  wineserver -p </dev/null >/dev/null 2>&1
  "$wine" wineboot </dev/null >/dev/null 2>&1
}

# The test programs, each whole, with the environment CTest gives it.
test_programs() {
  python3 "$tree/tests/x86/listed_tests.py" run "$out/tests.json" "$tree" "$out"
}

# Waits up to $2 seconds for the verdict line to show colour $1.
await_verdict_colour() {
  local colour=$1 seconds=$2
  for _ in $(seq "$seconds"); do
    shows_verdict_colour "$colour" && return 0
    sleep 1
  done
  return 1
}

# Green, teal and red, on a file whose name is past 260 characters: the
# run again with Ctrl+H after each change of the clipboard.
verdicts_on_a_long_name() {
  local folder=$work/$(printf 'a%.0s' $(seq 120))/$(printf 'b%.0s' $(seq 120))
  mkdir -p "$folder"
  local file=$folder/download.iso
  printf 'The file its publisher meant.\n' >"$file"
  local name
  name=$(windows_name "$file")
  ((${#name} > 260)) || fail "the name is only ${#name} characters"
  set_clipboard "$(md5sum <"$file" | cut -d' ' -f1)"
  start_program "$name"
  await_verdict_colour "$verdict_green" 120 || fail "no green verdict for the MD5"
  expect_verdict_colour "$verdict_green" "the MD5 of a file with a name of ${#name} characters"
  screenshot "$out/window-x86.png"
  set_clipboard "$(sha1sum <"$file" | cut -d' ' -f1 | tr a-f A-F)"
  xdotool key ctrl+h
  await_verdict_colour "$verdict_teal" 120 || fail "no teal verdict for the SHA-1"
  expect_verdict_colour "$verdict_teal" "the SHA-1 in capitals"
  set_clipboard "d41d8cd98f00b204e9800998ecf8427e"
  xdotool key ctrl+h
  await_verdict_colour "$verdict_red" 120 || fail "no red verdict for another file's digest"
  expect_verdict_colour "$verdict_red" "another file's MD5"
  xdotool key Escape
  await_end 60
  [ "$status" = 0 ] || fail "Escape ended the program with exit code $status"
}

# The file past 4 GiB: both digests exactly as coreutils gave them on the
# host, and a progress bar that moves from 0 to 100 and never back.
file_past_4_gib() {
  local size md5 sha1
  read -r size md5 sha1 <"$out/big_file.txt"
  [ "$size" = "$big_file_size" ] || fail "the host digested a file of $size bytes, not $big_file_size"
  make_big_file "$work/big.img"
  set_clipboard "$md5"
  start_program "$(windows_name "$work/big.img")"
  "$wine" "$tests/window_reader.exe" progress 1200 </dev/null 2>&1 | tr -d '\r' >"$out/progress.log"
  await_verdict_colour "$verdict_green" 1200 || fail "no green verdict for the file past 4 GiB"
  "$wine" "$tests/window_reader.exe" controls </dev/null 2>&1 | tr -d '\r' >"$out/controls.log"
  grep -qP "^Edit\t.*\t${md5^^}\tMD5 Sum$" "$out/controls.log" || fail "the MD5 shown is not $md5: $(cat "$out/controls.log")"
  grep -qP "^Edit\t.*\t${sha1^^}\tSHA-1$" "$out/controls.log" || fail "the SHA-1 shown is not $sha1"
  # Each reading: position, then the bar's upper limit (100).
  awk -F'\t' '$1 == "progress" { n++; if ($2 < last || $2 > $3 || $3 != 100) bad = bad " " $2 "/" $3;
                                 if ($2 > 0 && $2 < 100) between++; last = $2 }
              END { if (n < 3 || between < 2 || bad != "") { print n " readings, " between+0 " between 0 and 100, out of order:" bad; exit 1 } }' \
    "$out/progress.log" || fail "the progress of the 4 GiB run: $(tail -n 3 "$out/progress.log")"
  xdotool key Escape
  await_end 60
  [ "$status" = 0 ] || fail "Escape ended the program with exit code $status"
}

# The installer, for this user: the program, the Start menu shortcut and
# "Open with" in place; the file opened through the registered command;
# nothing left once it is removed.
installer() {
  local msi=$tree/build/windows-x86/$installer
  local programs=$WINEPREFIX/drive_c/users/root/AppData/Local/Programs
  local start_menu="$WINEPREFIX/drive_c/users/root/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  "$wine" msiexec /i "$(windows_name "$msi")" /qn </dev/null >/dev/null 2>&1 || fail "msiexec /i ended with $?"
  [ -s "$programs/$product/$program_file.exe" ] || fail "the program is not in the user's programs folder"
  cmp -s "$programs/$product/$program_file.exe" "$exe" || fail "the installed program is not the one built"
  [ -s "$start_menu/$product.lnk" ] || fail "no shortcut in the Start menu"
  printf 'The file its publisher meant.\n' >"$work/opened.iso"
  set_clipboard "$(md5sum <"$work/opened.iso" | cut -d' ' -f1)"
  # open_with waits for the program it starts and ends with its exit code.
  "$wine" "$tests/open_with.exe" "$(windows_name "$work/opened.iso")" </dev/null >"$out/open_with.log" 2>&1 &
  app=$!
  win=$(window_titled "$product" 120 any)
  xdotool windowactivate --sync "$win"
  await_verdict_colour "$verdict_green" 120 || fail "the file opened with $product shows no green verdict"
  # open_with ends with the program's exit code.
  xdotool key Escape
  await_end 60
  [ "$status" = 0 ] || fail "Escape ended the program opened with $product with exit code $status"
  "$wine" msiexec /x "$(windows_name "$msi")" /qn </dev/null >/dev/null 2>&1 || fail "msiexec /x ended with $?"
  [ ! -e "$programs" ] || fail "left in the programs folder: $(find "$programs")"
  [ ! -e "$start_menu/$product.lnk" ] || fail "the Start menu shortcut is left"
  # The server writes the registry to the prefix's files as it ends.
  wineserver -k
  sleep 2
  local left=(-e "$ULVO_PRODUCT_NAME" -e "$program_file" -e "$maker")
  ! grep -qiF "${left[@]}" "$WINEPREFIX/user.reg" || fail "keys left: $(grep -iF "${left[@]}" "$WINEPREFIX/user.reg")"
}

started=$SECONDS
start_desktop
echo "The desktop and Wine's server are up ($SECONDS s)"
part "the 32-bit test programs" test_programs
part "the program: green, teal and red on a name past 260 characters, and Escape" verdicts_on_a_long_name
part "the program: a file past 4 GiB" file_past_4_gib
part "the installer: installed, Open with, removed" installer
wineserver -k 2>/dev/null
echo "In the emulated PC: $((SECONDS - started)) s"
echo "$passed passed, $failed failed"
((failed == 0))
