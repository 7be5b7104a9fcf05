#!/usr/bin/env bash
# The built program under a real X server (Xvfb) with a window manager
# (openbox), driven with real key presses, the real clipboard (xclip) and
# mouse clicks, and looked at through screenshots.
#
# usage: end_to_end_test.sh PROGRAM SCREENSHOT_OUT DRAG_SOURCE
set -euo pipefail
program=$1
screenshot_out=$2
drag_source=$3
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A display of our own: Xvfb picks a free number and reports it.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

printf 'The file its publisher meant.\n' >"$work/download.iso"
md5=$(md5sum <"$work/download.iso" | cut -d' ' -f1)
sha1=$(sha1sum <"$work/download.iso" | cut -d' ' -f1)
MD5=${md5^^}

set_clipboard() { printf '%s' "$1" | xclip -selection clipboard; sleep 0.2; }
read_clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Starts the program on the file and waits for its window; sets $app and $win.
start_program() {
  "$program" "$@" >"$work/app.log" 2>&1 &
  app=$!
  win=$(xdotool search --sync --onlyvisible --name '^Ulvo MD5$' | head -1)
  xdotool windowactivate --sync "$win"
  sleep 0.5
}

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

screenshot() { xwd -silent -id "$win" | convert xwd:- "$1"; }

# How many pixels of the window have exactly this colour.
pixels_of() {
  local shot="$work/shot.png"
  screenshot "$shot"
  convert "$shot" -format %c histogram:info:- | awk -v c="$1" 'index(toupper($0), c) { sum += $1 } END { print sum + 0 }'
}

# Clicks a point of the window, given in window coordinates.
click_at() {
  xdotool mousemove --window "$win" --sync "$1" "$2" click 1
  sleep 0.2
}

md5_field_x=100 md5_field_y=$((19 + 63 + 16 + 10))  # menu bar, frame, caption, into the edit

expect_verdict() {
  local colour=$1 what=$2
  local count
  count=$(pixels_of "$colour")
  [ "$count" -gt 4000 ] || fail "$what: the verdict line is not $colour ($count pixels)"
  for other in '#008000' '#008080' '#FF0000'; do
    [ "$other" = "$colour" ] && continue
    [ "$(pixels_of "$other")" -lt 50 ] || fail "$what: the window also shows $other"
  done
}

stop_program() {
  xdotool key Escape
  local status=0
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || fail "Escape ended the program with exit code $status"
}

echo "MD5 in lowercase on the clipboard: green, and the MD5 field reads back in capitals"
set_clipboard "$md5"
start_program "$work/download.iso"
expect_verdict '#008000' "MD5 match"
xwd -silent -id "$(frame_of "$win")" | convert xwd:- "$screenshot_out"  # for the README
click_at "$md5_field_x" "$md5_field_y"
xdotool key ctrl+c
sleep 0.3
[ "$(read_clipboard)" = "$MD5" ] || fail "copied from the MD5 field: '$(read_clipboard)'"

echo "Ctrl+R empties the fields and takes the verdict away"
set_clipboard "sentinel"
xdotool windowactivate --sync "$win"
xdotool key ctrl+r
sleep 0.5
[ "$(pixels_of '#008000')" -lt 50 ] || fail "the verdict line stayed after Ctrl+R"
click_at "$md5_field_x" "$md5_field_y"
xdotool key ctrl+c
sleep 0.3
[ "$(read_clipboard)" = "sentinel" ] || fail "the MD5 field was not empty after Ctrl+R"
stop_program

echo "SHA-1 on the clipboard: teal"
set_clipboard "$sha1"
start_program "$work/download.iso"
expect_verdict '#008080' "SHA-1 match"
stop_program

echo "A wrong digest on the clipboard: red"
set_clipboard "0123456789abcdef0123456789abcdef"
start_program "$work/download.iso"
expect_verdict '#FF0000' "no match"
stop_program

echo "Two files dragged from another program and dropped on the window: the first is hashed"
printf 'the second file\n' >"$work/second.bin"
set_clipboard "$md5"
start_program
"$drag_source" "$work/download.iso" "$work/second.bin" >"$work/drag.log" 2>&1 &
pids+=($!)
source_win=$(xdotool search --sync --onlyvisible --name '^drag source$' | head -1)
xdotool windowmove --sync "$source_win" 0 0
xdotool windowmove --sync "$win" 400 200
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$source_win")"
xdotool mousemove --sync $((X + 60)) $((Y + 60)) mousedown 1
for step in $(seq 1 12); do
  xdotool mousemove --sync $((X + 60 + step * 45)) $((Y + 60 + step * 25))
  sleep 0.05
done
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --sync $((X + 240)) $((Y + 150))
sleep 0.3
xdotool mousemove --sync $((X + 250)) $((Y + 160)) mouseup 1
sleep 1
expect_verdict '#008000' "the dropped file"
xdotool windowactivate --sync "$win"
stop_program

echo "A clipboard owner that never answers: the verdict still comes within seconds"
set_clipboard "$md5"
owner=$(pgrep -n -x xclip)
kill -STOP "$owner"
started=$(date +%s)
start_program "$work/download.iso"
until [ "$(pixels_of '#FF0000')" -gt 4000 ]; do
  [ $(($(date +%s) - started)) -lt 8 ] || fail "no verdict 8 s after the start with a hung clipboard owner"
  sleep 0.5
done
kill -CONT "$owner"
kill "$owner"
stop_program

echo "1 passed, 0 failed"
