# Driving and looking at a program's windows, sourced by the end-to-end
# tests. $app (the program's process) and $win (its main window) are set as
# the program starts (start_program). ULVO_PRODUCT_NAME is the product's
# name as the build sets it: the main window's title.

checks_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$checks_dir/../support/fail.sh"
product=${ULVO_PRODUCT_NAME:?the name of the product, as the build sets it}

# The verdict line's colours as a screenshot shows them, and how many
# pixels of one show the line: it spans the window's 479 pixels and is
# about 24 high, some 11,000 pixels less its text, where a stray pixel or
# two of the colour elsewhere must not count.
verdict_green='#008000' verdict_teal='#008080' verdict_red='#FF0000'
verdict_pixels=4000

# Whether the window shows the verdict line in colour $1.
shows_verdict_colour() { [ "$(pixels_of "$1")" -gt "$verdict_pixels" ]; }

# Whether process $1 still runs: neither gone nor a zombie.
is_live() { [[ "$(ps -o stat= -p "$1" 2>/dev/null)" == [^Z]* ]]; }

# The live xclips that serve this X server's clipboard (as set_clipboard
# starts them), oldest first: another test's, on another X server, is not
# this one's, one serving the primary selection holds no clipboard, and one
# that has ended is no owner.
display_xclips() {
  local pid environment
  for pid in $(pgrep -x xclip); do
    is_live "$pid" || continue
    [ "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" = "xclip -selection clipboard " ] || continue
    environment=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null) || continue
    if grep -qxF "DISPLAY=$DISPLAY" <<<"$environment"; then echo "$pid"; fi
  done
}

# Puts text on this X server's clipboard. The xclip that held it before lets
# go and ends once the new one has taken it; until then both would count as
# the owner, so this waits (up to 5 s each) for the earlier ones to end.
set_clipboard() {
  local before pid
  before=$(display_xclips)
  printf '%s' "$1" | xclip -selection clipboard
  for pid in $before; do
    for _ in $(seq 50); do is_live "$pid" || break; sleep 0.1; done
  done
  sleep 0.2
}

# Makes a clipboard owner of this X server that lists its formats and never
# hands over the text (x11_clipboard_owner.py half); sets $half_owner, and adds
# it to `pids`. It ends when the clipboard is set again.
start_half_answering_owner() {
  "$checks_dir/x11_clipboard_owner.py" half >"$work/owner.log" 2>&1 &
  half_owner=$!
  pids+=("$half_owner")
  for _ in $(seq 50); do grep -qx owner "$work/owner.log" && break; sleep 0.1; done
  grep -qx owner "$work/owner.log" || fail "the half-answering owner did not take the clipboard: $(cat "$work/owner.log")"
}

# The ways a person pastes into an edit, for paste_by.
ways_to_paste=(ctrl+v shift+Insert menu)

# Pastes into the edit whose middle lies at X Y ($2 $3) the way $1 says: a
# click selects the edit's text first, then its keys, or the Paste of its own
# context menu (the P of "&Paste").
paste_by() {
  local way=$1 x=$2 y=$3
  # Not --sync: a pointer already there moves no more, and xdotool would
  # wait for it.
  xdotool mousemove "$x" "$y" sleep 0.1 click 1
  case $way in
    menu)
      xdotool click 3
      sleep 0.5
      xdotool key p
      ;;
    *) xdotool key "$way" ;;
  esac
}

# The xclip that holds this X server's clipboard: the newest of its own.
clipboard_owner() { display_xclips | tail -n 1; }

# The title a window manager shows: _NET_WM_NAME, or WM_NAME without it.
title_of() {
  local name
  name=$(xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  [ -n "$name" ] || name=$(xprop -id "$1" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p')
  printf '%s' "$name"
}

# Waits up to $2 seconds for a window of process $3 (the program by default;
# "any": of any process) whose title, as the window manager shows it, is
# exactly $1; prints its id. Each search that finds none is made again: a
# window that goes away while xdotool walks the windows (Wine makes and
# drops windows of its own) ends that search with an X error.
window_titled() {
  local title=$1 seconds=$2 pid=${3:-$app} window
  local among=(--pid "$pid")
  [ "$pid" = any ] && among=(--name "$title")
  for _ in $(seq $((seconds * 10))); do
    for window in $(xdotool search --onlyvisible "${among[@]}" 2>/dev/null); do
      [ "$(title_of "$window")" = "$title" ] && { echo "$window"; return 0; }
    done
    sleep 0.1
  done
  local titles
  titles=$(for window in $(xdotool search --onlyvisible "${among[@]}" 2>/dev/null); do
             printf "'%s' " "$(title_of "$window")"; done)
  fail "no window titled '$title'; the windows searched: $titles"
}

# Starts the program under test with the given arguments, as the array
# `program` names it (for a Windows program: Wine, then the program), its
# output in $app_log ($work/app.log unless set); waits up to $window_wait
# seconds (20 unless set) for its window, makes it active and gives it
# $window_settle seconds (1 unless set) to take that in. Sets $app, $win,
# $started (the start, as date +%s%N) and $window_took (how many
# milliseconds the window took to show).
start_program() {
  started=$(date +%s%N)
  "${program[@]}" "$@" </dev/null >"${app_log:-$work/app.log}" 2>&1 &
  app=$!
  win=$(window_titled "$product" "${window_wait:-20}")
  window_took=$((($(date +%s%N) - started) / 1000000))
  xdotool windowactivate --sync "$win"
  sleep "${window_settle:-1}"
}

# Waits until the window is painted (a window still mostly black is not),
# failing once $1 milliseconds have passed since the program's start.
expect_painted_within() {
  until [ "$(pixels_of '#000000')" -lt 20000 ]; do
    [ $(($(date +%s%N) - started)) -lt $(($1 * 1000000)) ] || fail "the window was not painted within $1 ms of the start"
    sleep 0.1
  done
}

screenshot() { xwd -silent -id "$win" | convert xwd:- "$1"; }

# Where a window's upper-left corner lies on the screen: "X Y".
origin_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

# How many pixels of the window have exactly this colour.
pixels_of() {
  local shot="$work/shot.png"
  screenshot "$shot"
  convert "$shot" -format %c histogram:info:- | awk -v c="$1" 'index(toupper($0), c) { sum += $1 } END { print sum + 0 }'
}

# Waits for the program to end (at most $1 seconds, then it is killed);
# sets the time it took in milliseconds, $took. The program is polled, not
# timed by a background sleep: a background child killed before it has
# become `sleep` would run this script's exit trap. Ended means that its
# main thread has ended: a thread of it that the kernel holds in a call to
# a disk that stopped answering may keep the process from being reaped
# until the disk answers or goes away.
await_exit() {
  local since timed_out=0
  since=$(date +%s%N)
  # Ended: gone (the shell has reaped it) or a zombie still; one look that
  # says so is final, as the shell may reap it at any moment.
  while is_live "$app"; do
    [ $(($(date +%s%N) - since)) -le $(($1 * 1000000000)) ] || { timed_out=1; break; }
    sleep 0.01
  done
  took=$((($(date +%s%N) - since) / 1000000))
  if [ "$timed_out" = 1 ]; then kill "$app" 2>/dev/null || true; fi
}

# Once the program has ended: reaps it and sets its exit code, $status.
reap_program() {
  status=0
  wait "$app" || status=$?
}

# Waits for the program to end, as await_exit, and reaps it.
await_end() {
  await_exit "$1"
  reap_program
}

# The verdict line shows this colour across the window, and no other
# verdict colour shows.
expect_verdict_colour() {
  local colour=$1 what=$2 count other
  count=$(pixels_of "$colour")
  [ "$count" -gt "$verdict_pixels" ] || fail "$what: the verdict line is not $colour ($count pixels)"
  for other in "$verdict_green" "$verdict_teal" "$verdict_red"; do
    [ "$other" = "$colour" ] && continue
    [ "$(pixels_of "$other")" -lt 50 ] || fail "$what: the window also shows $other"
  done
}

# Clicks the link at X Y with each other mouse button given and with a left
# press dragged off it, which must open nothing (the stand-in browser
# writes what it is asked to open into $work/opened); then with a left
# click, waiting up to 5 s for it to open something, which the caller
# checks.
click_link_left_last() {
  local x=$1 y=$2 button
  shift 2
  for button in "$@"; do xdotool mousemove --sync "$x" "$y" click "$button"; done
  xdotool mousemove --sync "$x" "$y" mousedown 1 mousemove --sync $((x + 300)) "$y" mouseup 1
  sleep 1
  [ ! -s "$work/opened" ] || fail "opened by a click of button $* or a left press dragged off: $(cat "$work/opened")"
  xdotool mousemove --sync "$x" "$y" click 1
  for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
}

# Runs the command with Escape held down: pressed before, let go after it
# returns. A person lets go of a key long after the program has acted on
# the press; let go at once, the release reaches a Qt program that is
# ending while its accessibility bridge still holds the key event for the
# screen reader's registry to answer, and that copy is never freed (which
# the leak checker then reports).
with_escape_held() { with_key_held Escape "$@"; }

# The same for any key or chord xdotool names (alt+x).
with_key_held() {
  local key=$1 result=0
  shift
  xdotool keydown "$key"
  "$@" || result=$?
  xdotool keyup "$key"
  return "$result"
}

# Closes the program's window the way $1 says: Escape or alt+x (each held
# while the program ends), or closebox: the window manager's own Close,
# which its close box and its Alt+F4 both call (the key goes to the window
# manager, not to the program), and which asks the program to close the
# window (WM_DELETE_WINDOW). Waits at most $2 seconds for the program to
# end, as await_exit.
close_window_by() {
  case $1 in
    closebox)
      xdotool key alt+F4
      await_exit "$2"
      ;;
    *) with_key_held "$1" await_exit "$2" ;;
  esac
}

# The window answers the window manager's ping within a second, and the way
# $1 names (as close_window_by) closes it within a second more; $2 says
# what holds the run meanwhile.
expect_alive_then_closed() {
  local way=$1 what=$2
  "$checks_dir/wm_ping.py" "$win" 1 >/dev/null || fail "$what: the window did not answer the window manager's ping within 1 s"
  close_window_by "$way" 5
  [ "$took" -lt 1000 ] || fail "$what: $way ended the program only after $took ms"
  echo "  $way ended the program $took ms after"
}

# Once what held it has gone, the program is reaped with exit code 0, and
# nothing of it is left; $1 says what held it.
expect_nothing_left() {
  reap_program
  [ "$status" = 0 ] || fail "$1: the program ended with exit code $status"
  ! kill -0 "$app" 2>/dev/null || fail "$1: the program still runs"
}

# The ways a person closes the window, for close_window_by.
ways_to_close=(Escape alt+x closebox)

# Escape ends the program, with exit code 0; otherwise what the program
# printed is shown.
stop_program() {
  with_escape_held await_end 10
  [ "$status" = 0 ] || { cat "${app_log:-$work/app.log}" >&2; fail "Escape ended the program with exit code $status"; }
}

# Starts DRAG_SOURCE (tests/desktop/drag_source) with the files, and drags them
# from its window onto the program's with the real mouse: press, several
# moves, release.
drag_onto_window() {
  local drag_source=$1
  shift
  "$drag_source" "$@" >"$work/drag.log" 2>&1 &
  pids+=($!)
  local source_win X Y
  source_win=$(window_titled "drag source" 20 $!)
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
}
