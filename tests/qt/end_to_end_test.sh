#!/usr/bin/env bash
# The built program under a real X server (Xvfb) with a window manager
# (openbox), driven with real key presses, the real clipboard (xclip) and
# mouse clicks, looked at through screenshots and read the way a screen
# reader reads it (AT-SPI).
#
# usage: end_to_end_test.sh PROGRAM SCREENSHOT_OUT DRAG_SOURCE ERROR_BOX_PROBE [SHARE_SERVER]
#
# SHARE_SERVER (tests/support/bad_block_server, where FUSE is installed)
# serves the shares that stop answering.
set -euo pipefail
source "$(dirname "$0")/../desktop/stalling_share.sh"
run_in_mounts_of_its_own "$0" "$@"
program=("$(realpath "$1")")
screenshot_out=$(realpath "$2")
drag_source=$(realpath "$3")
error_box_probe=$(realpath "$4")
share_server=${5:+$(realpath "$5")}
desktop=$(cd "$(dirname "$0")/../desktop" && pwd)
probe=$desktop/atspi_probe.py
work=$(mktemp -d)
pids=()
cleanup() {
  end_shares
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

source "$desktop/desktop_session.sh"
source "$desktop/window_checks.sh"
start_desktop_session "$work" || fail "no desktop"

# A stand-in browser: Qt opens web addresses with xdg-open, found on PATH.
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$work/opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
touch "$work/opened"

printf 'The file its publisher meant.\n' >"$work/download.iso"
# As a downloader leaves it: the time it had where it came from, long ago.
touch -d '2001-02-03 04:05:06.789012345' "$work/download.iso"
md5=$(md5sum <"$work/download.iso" | cut -d' ' -f1)
sha1=$(sha1sum <"$work/download.iso" | cut -d' ' -f1)
MD5=${md5^^}

read_clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# The window manager's frame around a window: its ancestor just below the root.
frame_of() {
  local window=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while parent=$(xwininfo -tree -id "$window" | awk '/Parent window id:/ {print $4}') &&
        [ "$parent" != "$root" ]; do
    window=$parent
  done
  echo "$window"
}

# Clicks the middle of an element that AT-SPI finds by role and name.
click_element() {
  local button=$1 role=$2 name=$3 x y w h
  read -r x y w h < <("$probe" extents "$app" "$role" "$name")
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click "$button"
  sleep 0.3
}

expect_verdict() {
  local colour=$1 caption=$2
  expect_verdict_colour "$colour" "$caption"
  local heard
  heard=$("$probe" verdict "$app")
  [ "$heard" = "$caption" ] || fail "a screen reader reads the verdict line as '$heard', not '$caption'"
}

# What the verdict lines announce to assistive technology, recorded from
# before the first program starts, so that every program knows of the
# listener from its start.
"$probe" record 280 >"$work/heard.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q listening "$work/heard.log" && break; sleep 0.1; done
grep -q listening "$work/heard.log" || fail "no accessibility listener: $(cat "$work/heard.log")"

# Runs the hash again with Ctrl+H and expects the verdict line to announce
# its new caption.
expect_verdict_announced() {
  local caption=$1 before
  before=$(wc -l <"$work/heard.log")
  xdotool key ctrl+h
  for _ in $(seq 100); do
    tail -n +$((before + 1)) "$work/heard.log" | grep -qxF "$app"$'\t'"$caption" && return 0
    sleep 0.1
  done
  fail "no accessibility event announced '$caption'; heard: $(tail -n +$((before + 1)) "$work/heard.log")"
}


echo "MD5 in lowercase on the clipboard: green, heard, and the MD5 field reads back in capitals"
set_clipboard "$md5"
start_program "$work/download.iso"
expect_verdict "$verdict_green" "MD5 sum matches"
expect_verdict_announced "MD5 sum matches"
xwd -silent -id "$(frame_of "$win")" | convert xwd:- "$screenshot_out"  # for the README
click_element 1 text "MD5 Sum"
xdotool key ctrl+c
sleep 0.3
[ "$(read_clipboard)" = "$MD5" ] || fail "copied from the MD5 field: '$(read_clipboard)'"
echo "The program's own copy on the clipboard is the reference of the next run: its loop hands it over"
expect_verdict_announced "MD5 sum matches"
[ "$("$probe" text "$app" Clipboard)" = "$MD5" ] || fail "the copy read back as '$("$probe" text "$app" Clipboard)'"

echo "A middle click in an edit selects it and pastes nothing"
printf 'pasted' | xclip -selection primary
click_element 2 text Clipboard
click_element 2 text Filename
[ "$("$probe" text "$app" Clipboard)" = "$MD5" ] || fail "a middle click changed the Clipboard field"
[ "$("$probe" text "$app" Filename)" = "$work/download.iso" ] || fail "a middle click changed the file name"
expect_verdict "$verdict_green" "MD5 sum matches"

echo "Ctrl+R empties the fields and takes the verdict away"
set_clipboard "sentinel"
xdotool windowactivate --sync "$win"
xdotool key ctrl+r
sleep 0.5
[ "$(pixels_of "$verdict_green")" -lt 50 ] || fail "the verdict line stayed after Ctrl+R"
[ -z "$("$probe" verdict "$app")" ] || fail "a screen reader still reads a verdict after Ctrl+R"
[ -z "$("$probe" text "$app" "MD5 Sum")" ] || fail "the MD5 field was not empty after Ctrl+R"

echo "The open dialog's title is its own"
xdotool key ctrl+o
dialog=$(window_titled "Open existing file" 5)
xdotool windowactivate --sync "$dialog"
xdotool key Escape
sleep 0.5

echo "F1: the About window, titled as it is, painted on the screen within 2 s"
xdotool windowactivate --sync "$win"
xdotool key F1
shown=$(date +%s%N)
about=$(window_titled "About $product" 2)
read -r ax ay < <(origin_of "$about")
until
  xwd -silent -root | convert xwd:- -crop "358x101+$ax+$ay" "$work/about.png"
  black=$(convert "$work/about.png" -format %c histogram:info:- | awk 'index($0, "#000000") { sum += $1 } END { print sum + 0 }')
  [ "$black" -lt 7000 ]
do
  [ $(($(date +%s%N) - shown)) -lt 2000000000 ] || fail "the About window is still black on the screen ($black pixels)"
  sleep 0.1
done

echo "The project link opens on a left click only"
url=$("$probe" label-ending "$app" "$ULVO_PROJECT_PAGE")
[ -n "$url" ] || fail "no link in the About window"
read -r lx ly lw lh < <("$probe" extents "$app" label "$url")
click_link_left_last $((lx + lw / 2)) $((ly + lh / 2)) 3 2
[ "$(cat "$work/opened")" = "$url" ] || fail "a left click on the link opened '$(cat "$work/opened")'"
xdotool windowactivate --sync "$about"
xdotool key Escape
sleep 0.5

echo "F1 again: the window manager's Close closes the About window, and the main window stays"
xdotool windowactivate --sync "$win"
xdotool key F1
about=$(window_titled "About $product" 5)
xdotool windowactivate --sync "$about"
xdotool key alt+F4
for _ in $(seq 30); do ! xdotool search --onlyvisible --name "^About $product\$" >/dev/null 2>&1 && break; sleep 0.1; done
! xdotool search --onlyvisible --name "^About $product\$" >/dev/null 2>&1 || fail "the window manager's Close left the About window open"
is_live "$app" || fail "closing the About window ended the program"
stop_program

echo "The error box for a failure no handler caught: titled by the program, Escape stops it with exit code 0"
"$error_box_probe" >"$work/probe.log" 2>&1 &
probe_pid=$!
box=$(window_titled "$product" 5 "$probe_pid")
xdotool windowactivate --sync "$box"
status=0
with_escape_held wait "$probe_pid" || status=$?
[ "$status" -eq 0 ] || fail "stopping at the error box ended with exit code $status"

echo "SHA-1 on the clipboard: teal, and heard"
set_clipboard "$sha1"
start_program "$work/download.iso"
expect_verdict "$verdict_teal" "SHA-1 hash matches"
expect_verdict_announced "SHA-1 hash matches"
stop_program

echo "A wrong digest on the clipboard: red, and heard"
set_clipboard "0123456789abcdef0123456789abcdef"
start_program "$work/download.iso"
expect_verdict "$verdict_red" "No match"
expect_verdict_announced "No match"
stop_program

echo "A file named like a toolkit option, given first on the command line"
cp "$work/download.iso" "$work/-reverse"
set_clipboard "$md5"
cd "$work"
start_program -reverse
cd - >/dev/null
[ "$("$probe" text "$app" Filename)" = "-reverse" ] || fail "the file name reads '$("$probe" text "$app" Filename)'"
expect_verdict "$verdict_green" "MD5 sum matches"
read -r fx _ < <("$probe" extents "$app" text Filename)
read -r bx _ < <("$probe" extents "$app" "push button" Browse)
[ "$bx" -gt "$fx" ] || fail "the window is mirrored: Browse at $bx, the file name at $fx"
read -r filex _ < <("$probe" extents "$app" "menu item" File)
read -r helpx _ < <("$probe" extents "$app" "menu item" Help)
[ "$helpx" -gt "$filex" ] || fail "the menu bar is mirrored: Help at $helpx, File at $filex"
stop_program

echo "A long run: the window stays alive, shows its progress, drops input, and Escape ends it at once"
truncate -s 4G "$work/disk.img"
set_clipboard "$md5"
start_program "$work/disk.img"
sleep 0.5
"$desktop/wm_ping.py" "$win" 2 || fail "the window did not answer the window manager's ping during a run"
for _ in $(seq 50); do
  read -r value low high < <("$probe" value "$app" "progress bar" Progress)
  awk -v v="$value" -v l="$low" -v h="$high" 'BEGIN { exit !(v > l && v < h) }' && break
  sleep 0.1
done
awk -v v="$value" -v l="$low" -v h="$high" 'BEGIN { exit !(v > l && v < h) }' ||
  fail "a screen reader reads the progress as '$value' of $low to $high"
xdotool type x
xdotool key ctrl+r
sleep 0.3
[ "$("$probe" text "$app" Filename)" = "$work/disk.img" ] || fail "a key typed during the run changed the file name"
"$desktop/wm_ping.py" "$win" 2 || fail "the window did not answer the window manager's ping later in the run"
with_escape_held await_end 10
[ "$status" -eq 0 ] || fail "Escape during a run ended the program with exit code $status"
[ "$took" -lt 2000 ] || fail "Escape during a run ended the program only after $took ms"
echo "  the program ended $took ms after Escape"

echo "Input during a run is dropped, not kept for after it"
truncate -s 1G "$work/short.img"
set_clipboard "$(head -c 1G /dev/zero | md5sum | cut -d' ' -f1)"
start_program "$work/short.img"
xdotool type x
xdotool key ctrl+r
for _ in $(seq 600); do [ -n "$("$probe" verdict "$app")" ] && break; sleep 0.1; done  # slow under sanitizers
sleep 0.5
[ "$("$probe" verdict "$app")" = "MD5 sum matches" ] || fail "after the run: '$("$probe" verdict "$app")'"
[ "$("$probe" text "$app" Filename)" = "$work/short.img" ] || fail "a key typed during the run acted after it"
stop_program

echo "Two files dragged from another program and dropped on the window: the first is hashed"
printf 'the second file\n' >"$work/second.bin"
set_clipboard "$md5"
start_program
drag_onto_window "$drag_source" "$work/download.iso" "$work/second.bin"
expect_verdict "$verdict_green" "MD5 sum matches"
xdotool windowactivate --sync "$win"
stop_program

echo "A clipboard owner that never answers: the verdict still comes within seconds"
set_clipboard "$md5"
owner=$(clipboard_owner)
[ -n "$owner" ] || fail "no xclip holds the clipboard of $DISPLAY"
kill -STOP "$owner"
started=$(date +%s)
start_program "$work/download.iso"
until shows_verdict_colour "$verdict_red"; do
  [ $(($(date +%s) - started)) -lt 8 ] || fail "no verdict 8 s after the start with a hung clipboard owner"
  sleep 0.5
done
kill -CONT "$owner"
kill "$owner"
stop_program

# A program built with the leak checker checks at its end, from a thread
# that stops all the others first, and cannot stop one the kernel holds in
# a call to a share: it would wait for the share. The window has gone by
# then; the leaks are looked for everywhere else.
start_program_unchecked_for_leaks() {
  local checked=("${program[@]}")
  program=(env ASAN_OPTIONS=detect_leaks=0 "${checked[@]}")
  start_program "$@"
  program=("${checked[@]}")
}

if shares_here "$share_server"; then
  for way in "${ways_to_close[@]}"; do
    echo "A file whose open never answers, named on the command line: the window answers; $way closes it"
    start_share "$share_server" open-stalls
    set_clipboard "$md5"
    start_program_unchecked_for_leaks "$share_file"
    await_stall 10
    expect_alive_then_closed "$way" "the open hangs"
    end_share
    expect_nothing_left "the open hangs"

    echo "A share that stops answering once the file is named: Ctrl+H; the window answers; $way closes it"
    expect_share_stopping_once_named_held_not_the_window "$way" start_program_unchecked_for_leaks echo
  done
fi

echo "A clipboard owner that lists its formats and never hands over the text: the window is painted" \
  "within 2 s, the verdict comes, and each way of closing it works while a run waits for the text"
start_half_answering_owner
for way in "${ways_to_close[@]}"; do
  window_wait=2 window_settle=0 start_program "$work/download.iso"
  expect_painted_within 2000
  echo "  the window showed $window_took ms after the start"
  for _ in $(seq 50); do shows_verdict_colour "$verdict_red" && break; sleep 0.1; done
  expect_verdict "$verdict_red" "No match"
  [ "$("$probe" text "$app" Clipboard)" = "NO TEXT WAS IN THE CLIPBOARD" ] ||
    fail "with a half-answering owner the Clipboard field reads '$("$probe" text "$app" Clipboard)'"
  xdotool key ctrl+h
  expect_alive_then_closed "$way" "the clipboard's text is never handed over"
  expect_nothing_left "the clipboard's text is never handed over"
done
kill "$half_owner"

echo "1 passed, 0 failed"
