#!/usr/bin/env bash
# The Windows program under Wine, on a real X server (Xvfb) with a window
# manager (openbox): the real clipboard (xclip), real key presses and mouse
# clicks (xdotool), a real drop from another program, the verdict colour read
# from screenshots, the window read from another process as a screen reader
# reads it (MSAA, through WINDOW_READER), the notes it leaves for screen
# readers and takes back (through RECORDING_ANNOTATIONS, a stand-in for
# Windows' annotation service, which Wine lacks), the About window and its
# link, and Escape ending it with exit code 0; and a share and clipboard
# owners that stop answering.
#
# usage: windows_end_to_end_test.sh PROGRAM.exe DRAG_SOURCE WINDOW_READER.exe RECORDING_ANNOTATIONS.dll
#          UNRENDERED_OWNER.exe WINDOW_TESTS.exe... [SHARE_SERVER]
#
# UNRENDERED_OWNER holds the clipboard and never renders its text
# (tests/win32/unrendered_clipboard_owner.cpp); each WINDOW_TESTS is a test
# program of the Win32 windows in its own process, run first, on the same
# desktop and in the same prefix; SHARE_SERVER
# (tests/support/bad_block_server, where FUSE is installed) serves a share
# that stops answering, seen through drive Z:.
set -euo pipefail
source "$(dirname "$0")/../desktop/stalling_share.sh"
run_in_mounts_of_its_own "$0" "$@"
exe=$(realpath "$1")
drag_source=$(realpath "$2")
reader=$(realpath "$3")
annotations=$(realpath "$4")
unrendered_owner=$(realpath "$5")
shift 5
window_tests=()
while [[ ${1:-} == *.exe ]]; do window_tests+=("$(realpath "$1")"); shift; done
share_server=${1:+$(realpath "$1")}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/wine_session.sh"
start_wine_desktop
program=("$wine" "$exe")

echo "The Win32 windows in a test program's own process"
for tests in "${window_tests[@]}"; do
  "$wine" "$tests" </dev/null >"$work/window_tests.log" 2>&1 || { cat "$work/window_tests.log"; fail "$(basename "$tests") failed"; }
  grep -E '^\[  PASSED  \]' "$work/window_tests.log" | tr -d '\r' | sed "s/^/  $(basename "$tests"): /"
done

# A stand-in browser: Wine opens web addresses with the one its registry names.
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$work/opened" >"$work/browser"
chmod +x "$work/browser"
touch "$work/opened"
"$wine" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$work/browser" /f </dev/null >/dev/null 2>&1

# The annotation service of this prefix is the recorder.
service='HKLM\Software\Classes\CLSID\{B5F8350B-0548-48B1-A6EE-88BD00B4A5E7}\InprocServer32'
"$wine" reg add "$service" /ve /d "$(windows_path "$annotations")" /f </dev/null >/dev/null 2>&1
"$wine" reg add "$service" /v ThreadingModel /d Both /f </dev/null >/dev/null 2>&1
touch "$work/annotations"
ULVO_ANNOTATION_LOG=$(windows_path "$work/annotations")
export ULVO_ANNOTATION_LOG

printf 'The file its publisher meant.\n' >"$work/download.iso"
# As a downloader leaves it: the time it had where it came from, long ago.
touch -d '2001-02-03 04:05:06.789012345' "$work/download.iso"
md5=$(md5sum <"$work/download.iso" | cut -d' ' -f1)
sha1=$(sha1sum <"$work/download.iso" | cut -d' ' -f1)
download=$(windows_path "$work/download.iso")

# The window as another process reads it and as a screenshot shows it: the
# edits named after their frames, the verdict line reading $1 and lying on
# the 23-pixel status bar, nothing black inside the frames, and the progress
# bar shown only during a run ($3 "running").
check_window() {
  local verdict=$1 what=$2 running=${3:-} wx wy
  "$wine" "$reader" controls </dev/null >"$work/controls" 2>"$work/reader.log" ||
    fail "$what: the window could not be read: $(cat "$work/reader.log")"
  screenshot "$work/window.png"
  read -r wx wy < <(origin_of "$win")
  "$here/win32_window_check.py" "$work/controls" "$work/window.png" "$wx" "$wy" "$verdict" ${running:+"$running"} >"$work/check.log" ||
    fail "$what: $(cat "$work/check.log")"
}

printf 'the second file\n' >"$work/second.bin"

echo "MD5 in lowercase on the clipboard, two files named: the first is checked, green;" \
  "the window as a screen reader reads it"
set_clipboard "$md5"
start_program "$download" "$(windows_path "$work/second.bin")"
expect_verdict_colour "$verdict_green" "MD5 match"
check_window "MD5 sum matches" "a green verdict"

echo "Maximised and back: the status bar and the verdict line stay at the bottom"
"$wine" "$reader" show maximized </dev/null >/dev/null 2>&1
sleep 1
check_window "MD5 sum matches" "maximised"
"$wine" "$reader" show normal </dev/null >/dev/null 2>&1
sleep 1
check_window "MD5 sum matches" "brought back from maximised"

echo "Covered by another window and uncovered: painted again, frames and all"
read -r wx wy < <(origin_of "$win")
xclock -geometry "520x360+$((wx - 20))+$((wy - 20))" >/dev/null 2>&1 &
cover=$!
pids+=("$cover")
sleep 1
[ "$(pixels_of "$verdict_green")" -lt 50 ] || fail "the other window did not cover the program's"
kill "$cover"
sleep 1
expect_verdict_colour "$verdict_green" "MD5 match, uncovered"
check_window "MD5 sum matches" "uncovered"

echo "Ctrl+R empties the fields and takes the verdict away, unannounced; Ctrl+H hashes the name" \
  "typed in again, and a screen reader hears the new verdict"
"$wine" "$reader" listen 12 </dev/null >"$work/heard" 2>&1 &
listener=$!
for _ in $(seq 50); do grep -q listening "$work/heard" && break; sleep 0.1; done
xdotool key ctrl+r
sleep 1
[ "$(pixels_of "$verdict_green")" -lt 50 ] || fail "the verdict line stayed after Ctrl+R"
check_window "" "after Ctrl+R"
xdotool type --delay 20 "$download"
xdotool key ctrl+h
sleep 1
expect_verdict_colour "$verdict_green" "MD5 match after Ctrl+H"
wait "$listener" || fail "the live-region listener failed: $(cat "$work/heard")"
heard=$(tr -d '\r' <"$work/heard" | sed -n 's/^live\t//p')
[ "$heard" = "MD5 sum matches" ] || fail "a screen reader heard '$heard' when the verdict appeared"

echo "F1: the About window; its link opens on a left click only; Escape closes it"
xdotool key F1
about=$(window_titled "About $product" 10)
xdotool windowactivate --sync "$about"
sleep 0.5
# Where its controls lie: the icon and Close fixed, each label at its corner.
"$wine" "$reader" about </dev/null >"$work/about" 2>"$work/reader.log" ||
  fail "the About window could not be read: $(cat "$work/reader.log")"
places=$(tr -d '\r' <"$work/about" | awk -F'\t' '
  $1 == "client" { print "client " $2; next }
  NF < 4 { next }  # the second line of a two-line label
  { split($3, p, ","); print $1 " " ($4 == "" || $1 == "Button" ? $3 : p[1] "," p[2]) }')
expected=$'client 358,101\nStatic 8,8,32,32\nStatic 48,72\nStatic 48,8\nStatic 48,32\nButton 272,8,75,25'
[ "$places" = "$expected" ] || fail "the About window's controls lie at: $places"
read -r ax ay < <(origin_of "$about")
click_link_left_last $((ax + 48 + 30)) $((ay + 72 + 6)) 3
grep -qF "$ULVO_PROJECT_PAGE" "$work/opened" || fail "a left click on the link opened '$(cat "$work/opened")'"
xdotool key Escape
sleep 1
! xdotool search --onlyvisible --name "^About $product\$" >/dev/null || fail "Escape left the About window open"
xdotool windowactivate --sync "$win"

echo "Ctrl+O: the open dialog, titled as it is; Escape closes it"
xdotool key ctrl+o
dialog=$(window_titled "Open existing file" 10 any)
xdotool windowactivate --sync "$dialog"
xdotool key Escape
sleep 1
! xdotool search --onlyvisible --name '^Open existing file$' >/dev/null || fail "Escape left the open dialog open"
xdotool windowactivate --sync "$win"
stop_program

echo "The notes for screen readers: the four edits named and the verdict line live, each taken back" \
  "as the window went"
tr -d '\r' <"$work/annotations" >"$work/notes"
[ "$(grep -c $'^set\t.*\tname$' "$work/notes")" = 4 ] && [ "$(grep -c $'^set\t.*\tlive$' "$work/notes")" = 1 ] ||
  fail "the notes left: $(cat "$work/notes")"
while IFS=$'\t' read -r call window property; do
  [ "$call" = set ] || continue
  grep -qx $'clear\t'"$window"$'\t'"$property" "$work/notes" || fail "the $property note on $window was never taken back"
done <"$work/notes"

echo "SHA-1 on the clipboard: teal"
set_clipboard "$sha1"
start_program "$download"
# How long the window takes to show when the clipboard's owner answers:
# Wine's own start is most of it.
usual_window_took=$window_took
expect_verdict_colour "$verdict_teal" "SHA-1 match"
check_window "SHA-1 hash matches" "a teal verdict"
stop_program

echo "A wrong digest on the clipboard: red"
set_clipboard "0123456789abcdef0123456789abcdef"
start_program "$download"
expect_verdict_colour "$verdict_red" "no match"
check_window "No match" "a red verdict"
stop_program

echo "A name of 300 characters: the file is found and hashed"
deep="$work/$(printf 'a%.0s' $(seq 100))/$(printf 'b%.0s' $(seq 100))/$(printf 'c%.0s' $(seq 100)).iso"
mkdir -p "$(dirname "$deep")"
cp "$work/download.iso" "$deep"
# winepath cuts names at 260 characters; drive Z: is the root folder.
deep_name="Z:${deep//\//\\}"
[ "${#deep_name}" -gt 300 ] || fail "the long name is only ${#deep_name} characters"
set_clipboard "$md5"
start_program "$deep_name"
expect_verdict_colour "$verdict_green" "the file with a long name"
stop_program

echo "Two files dragged from another program and dropped on the window: the first is hashed"
set_clipboard "$md5"
start_program
drag_onto_window "$drag_source" "$work/download.iso" "$work/second.bin"
expect_verdict_colour "$verdict_green" "the dropped file"
xdotool windowactivate --sync "$win"
stop_program

echo "A long run: the window stays alive, drops input, and Escape ends it at once"
truncate -s 4G "$work/disk.img"
start_program "$(windows_path "$work/disk.img")"
"$desktop/wm_ping.py" "$win" 3 || fail "the window did not answer the window manager's ping during a run"
check_window "" "during a long run" running
xdotool key ctrl+r
# A click on Browse is input too: no open dialog during a run.
read -r cx cy < <(awk -F'\t' '$1 == "client" {split($2, c, ","); print c[1], c[2]}' "$work/controls")
read -r bx by bw bh < <(awk -F'\t' '$1 == "Button" && $4 == "&Browse" {gsub(",", " ", $3); print $3}' "$work/controls")
xdotool mousemove --sync $((cx + bx + bw / 2)) $((cy + by + bh / 2)) click 1
sleep 1
! xdotool search --onlyvisible --name '^Open existing file$' >/dev/null || fail "a click on Browse opened the dialog during a run"
sleep 0.5
"$desktop/wm_ping.py" "$win" 3 || fail "the window did not answer the window manager's ping later in the run"
xdotool key Escape
await_end 10
[ "$status" = 0 ] || fail "Escape during a run ended the program with exit code $status"
[ "$took" -lt 2000 ] || fail "Escape during a run ended the program only after $took ms"
echo "  the program ended $took ms after Escape"

echo "Alt+X during a long run ends it at once too"
start_program "$(windows_path "$work/disk.img")"
"$desktop/wm_ping.py" "$win" 3 || fail "the window did not answer the window manager's ping during a run"
xdotool key alt+x
await_end 10
[ "$status" = 0 ] || fail "Alt+X during a run ended the program with exit code $status"
[ "$took" -lt 2000 ] || fail "Alt+X during a run ended the program only after $took ms"

# Wine makes a file's open in its server process, where a share that stops
# answering holds every program at once: only the look at the name, which
# a program makes itself, can be tried here (the open is held at the seam
# in the Windows build's own tests).
if shares_here "$share_server"; then
  for way in "${ways_to_close[@]}"; do
    echo "A share that stops answering once the file is named: Ctrl+H; the window answers; $way closes it"
    expect_share_stopping_once_named_held_not_the_window "$way" start_program windows_path
  done
fi

# A clipboard owner that never hands over its text: the window shows
# within 2 s more than it usually takes, gives the verdict of an empty
# clipboard, and closes at once while a run waits for the text.
expect_a_silent_owner_given_up() {
  local way=$1 what=$2
  window_wait=10 window_settle=0 start_program "$download"
  [ $((window_took - usual_window_took)) -lt 2000 ] ||
    fail "$what: the window took $window_took ms to show, not about $usual_window_took ms"
  expect_painted_within $((usual_window_took + 2000))
  echo "  the window showed $window_took ms after the start (usually $usual_window_took ms)"
  for _ in $(seq 50); do shows_verdict_colour "$verdict_red" && break; sleep 0.1; done
  expect_verdict_colour "$verdict_red" "$what"
  check_window "No match" "$what"
  clipfield=$(tr -d '\r' <"$work/controls" | awk -F'\t' '$1 == "Edit" && $5 == "Clipboard" {print $4}')
  [ "$clipfield" = "NO TEXT WAS IN THE CLIPBOARD" ] || fail "$what: the Clipboard field reads '$clipfield'"
  xdotool key ctrl+h
  expect_alive_then_closed "$way" "$what"
  expect_nothing_left "$what"
}

echo "An X11 clipboard owner that lists its formats and never hands over the text"
start_half_answering_owner
for way in "${ways_to_close[@]}"; do expect_a_silent_owner_given_up "$way" "a half-answering X11 owner"; done
kill "$half_owner"

# Makes a Windows clipboard owner that never renders the text it offers;
# sets $unrendered, and adds it to `pids`.
start_unrendered_owner() {
  "$wine" "$unrendered_owner" </dev/null >"$work/owner.log" 2>&1 &
  unrendered=$!
  pids+=("$unrendered")
  for _ in $(seq 100); do tr -d '\r' <"$work/owner.log" | grep -qx owner && break; sleep 0.1; done
  tr -d '\r' <"$work/owner.log" | grep -qx owner || fail "the unrendered owner did not take the clipboard: $(cat "$work/owner.log")"
}

echo "A Windows clipboard owner that never renders the text it offers"
start_unrendered_owner
for way in "${ways_to_close[@]}"; do expect_a_silent_owner_given_up "$way" "a Windows owner that never renders"; done
kill "$unrendered"

# The Clipboard field as another process reads it: its text, and where its
# middle lies on the screen.
read_controls() {
  "$wine" "$reader" controls </dev/null >"$work/controls" 2>"$work/reader.log" ||
    fail "the window could not be read: $(cat "$work/reader.log")"
}
clipfield_text() {
  read_controls
  tr -d '\r' <"$work/controls" | awk -F'\t' '$1 == "Edit" && $5 == "Clipboard" {print $4}'
}
clipfield_middle() {
  local cx cy x y w h
  read_controls
  read -r cx cy < <(tr -d '\r' <"$work/controls" | awk -F'\t' '$1 == "client" {split($2, c, ","); print c[1], c[2]}')
  read -r x y w h < <(tr -d '\r' <"$work/controls" | awk -F'\t' '$1 == "Edit" && $5 == "Clipboard" {gsub(",", " ", $3); print $3}')
  echo $((cx + x + w / 2)) $((cy + y + h / 2))
}

# Pastes by each way of pasting while owners that START_OWNER ($2) makes
# hold the clipboard and never hand their text over: the window answers
# the ping while each paste waits, and nothing is pasted; then Escape
# during such a paste ends the program within a second. STOP_OWNER ($3)
# ends the owner; WAYS ($4...) are the ways.
expect_pastes_given_up() {
  local what=$1 start_owner=$2 stop_owner=$3 way asked px py
  shift 3
  set_clipboard "$md5"
  start_program "$download"
  for _ in $(seq 50); do shows_verdict_colour "$verdict_green" && break; sleep 0.1; done
  read -r px py < <(clipfield_middle)
  for way in "$@"; do
    "$start_owner"
    asked=$(date +%s%N)
    paste_by "$way" "$px" "$py"
    "$desktop/wm_ping.py" "$win" 1 >/dev/null || fail "$what, pasted by $way: the window did not answer the ping within 1 s"
    while [ $(($(date +%s%N) - asked)) -lt 1500000000 ]; do sleep 0.1; done
    [ "$(clipfield_text)" = "${md5^^}" ] || fail "$what, pasted by $way: the Clipboard field reads '$(clipfield_text)'"
    "$stop_owner"
  done
  "$start_owner"
  paste_by ctrl+v "$px" "$py"
  close_window_by Escape 5
  [ "$took" -lt 1000 ] || fail "$what: Escape during a paste ended the program only after $took ms"
  echo "  $what: Escape during a paste ended the program $took ms after"
  expect_nothing_left "$what, a paste"
  "$stop_owner"
}
stop_half_answering_owner() { kill "$half_owner"; }
stop_unrendered_owner() { kill "$unrendered"; }

# Each way of pasting goes its own way to the clipboard (WM_PASTE, the
# edit's own Shift+Insert, the menu); each owner keeps its text its own way.
echo "A paste from an owner that never hands its text over, by Ctrl+V, Shift+Insert and the edit's menu"
expect_pastes_given_up "a Windows owner that never renders" start_unrendered_owner stop_unrendered_owner \
  "${ways_to_paste[@]}"
expect_pastes_given_up "a half-answering X11 owner" start_half_answering_owner stop_half_answering_owner ctrl+v

echo "A paste from an owner that answers: its whole text, past 40 bytes, in capitals"
set_clipboard "$md5"
start_program
read -r px py < <(clipfield_middle)
for way in "${ways_to_paste[@]}"; do
  long="$md5 and the name of a download, pasted by $way"
  set_clipboard "$long"
  paste_by "$way" "$px" "$py"
  for _ in $(seq 30); do [ "$(clipfield_text)" = "${long^^}" ] && break; sleep 0.1; done
  [ "$(clipfield_text)" = "${long^^}" ] || fail "pasted by $way, the Clipboard field reads '$(clipfield_text)'"
done
stop_program

echo "1 passed, 0 failed"
