#!/usr/bin/env bash
# The built program under a real X server with a window manager, where what
# a person does would make the window wait on another party: a paste from a
# clipboard owner that never hands its text over, the open dialog over a
# share that stopped answering, and check after check of a file on a share
# whose closes never answer. Each time the window answers the window
# manager's ping within a second and closes within a second, and nothing
# is left running or mounted. Read as a screen reader reads it (AT-SPI).
#
# usage: waits_end_to_end_test.sh PROGRAM [SHARE_SERVER]
#
# SHARE_SERVER (tests/support/bad_block_server, where FUSE is installed)
# serves the shares that stop answering.
set -euo pipefail
source "$(dirname "$0")/../desktop/stalling_share.sh"
run_in_mounts_of_its_own "$0" "$@"
program=("$(realpath "$1")")
share_server=${2:+$(realpath "$2")}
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

printf 'The file its publisher meant.\n' >"$work/download.iso"
md5=$(md5sum <"$work/download.iso" | cut -d' ' -f1)
MD5=${md5^^}

clipfield() { "$probe" text "$app" Clipboard; }

# The middle of the Clipboard field on the screen.
clipfield_middle() {
  local x y w h
  read -r x y w h < <("$probe" extents "$app" text Clipboard)
  echo $((x + w / 2)) $((y + h / 2))
}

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

echo "A paste from an owner that answers puts its whole text in the field, past 40 bytes, in capitals"
set_clipboard "$md5"
start_program
read -r cx cy < <(clipfield_middle)
for way in "${ways_to_paste[@]}"; do
  long="$md5 and the name of a download, pasted by $way"
  set_clipboard "$long"
  paste_by "$way" "$cx" "$cy"
  for _ in $(seq 30); do [ "$(clipfield)" = "${long^^}" ] && break; sleep 0.1; done
  [ "$(clipfield)" = "${long^^}" ] || fail "pasted by $way, the Clipboard field reads '$(clipfield)'"
done
stop_program

echo "A paste from an owner that lists its formats and never hands over the text: the window answers, the"
echo "paste gives up within a second and pastes nothing; Escape during such a paste ends the program at once"
set_clipboard "$md5"
start_program "$work/download.iso"
for _ in $(seq 50); do [ -n "$("$probe" verdict "$app")" ] && break; sleep 0.1; done
read -r cx cy < <(clipfield_middle)
for way in "${ways_to_paste[@]}"; do
  # A new owner each time: one that never answered is not asked again
  # until the clipboard changes hands.
  start_half_answering_owner
  asked=$(date +%s%N)
  paste_by "$way" "$cx" "$cy"
  "$desktop/wm_ping.py" "$win" 1 >/dev/null || fail "pasted by $way: the window did not answer the ping within 1 s"
  while [ $(($(date +%s%N) - asked)) -lt 1500000000 ]; do sleep 0.1; done
  [ "$(clipfield)" = "$MD5" ] || fail "pasted by $way from an owner that never answers: the field reads '$(clipfield)'"
  kill "$half_owner"
done
start_half_answering_owner
paste_by ctrl+v "$cx" "$cy"
close_window_by Escape 5
[ "$took" -lt 1000 ] || fail "Escape during the paste ended the program only after $took ms"
echo "  Escape during the paste ended the program $took ms after"
expect_nothing_left "a paste from an owner that never answers"
kill "$half_owner"

if shares_here "$share_server"; then
  echo "The open dialog cancelled over a share that stopped answering: the window answers and closes"
  start_share "$share_server" stops-when-told
  cd "$share_dir/mnt"
  start_program_unchecked_for_leaks
  cd - >/dev/null
  stop_share_answering
  xdotool key ctrl+o
  dialog=$(window_titled "Open existing file" 10)
  xdotool windowactivate --sync "$dialog"
  sleep 1
  xdotool key Escape
  for _ in $(seq 50); do ! xdotool search --onlyvisible --name '^Open existing file$' >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool windowactivate --sync "$win"
  expect_alive_then_closed Escape "the dialog's folder stopped answering"
  end_share
  expect_nothing_left "the dialog's folder stopped answering"

  echo "Check after check of a file whose close never answers: a few are made, the rest are refused at once,"
  echo "saying why, and checks go on once the share answers"
  start_share "$share_server" close-stalls
  set_clipboard "$md5"
  start_program_unchecked_for_leaks "$share_file"
  threads_of() { awk '/^Threads:/ {print $2}' "/proc/$app/status"; }
  memory_of() { awk '/^VmRSS:/ {print $2}' "/proc/$app/status"; }
  final_status() {
    local status
    for _ in $(seq 100); do
      status=$("$probe" status "$app")
      [[ $status == "File does not match either hash" || $status == "A disk or share"* ]] && { echo "$status"; return; }
      sleep 0.05
    done
    fail "no check ended: the status line reads '$status'"
  }
  first=$(final_status)
  [ "$first" = "File does not match either hash" ] || fail "the first check: '$first'"
  threads_before=$(threads_of) memory_before=$(memory_of)
  made=1 refused=0
  for _ in $(seq 49); do
    "$probe" status "$app" >/dev/null
    xdotool key ctrl+h
    sleep 0.1
    case $(final_status) in
      "File does not match either hash") made=$((made + 1)) ;;
      *) refused=$((refused + 1)) ;;
    esac
  done
  echo "  50 checks: $made made, $refused refused; threads $threads_before -> $(threads_of)," \
    "memory $memory_before -> $(memory_of) KiB"
  [ "$made" -le 9 ] && [ "$refused" -ge 41 ] || fail "of 50 checks $made were made and $refused refused"
  [ "$(threads_of)" -le $((threads_before + 9)) ] || fail "threads: $threads_before before, $(threads_of) after"
  "$desktop/wm_ping.py" "$win" 1 >/dev/null || fail "after 50 checks the window did not answer the ping within 1 s"
  answer_share_again
  sleep 1
  xdotool key ctrl+h
  sleep 0.1
  [ "$(final_status)" = "File does not match either hash" ] || fail "once the share answered, a check: '$(final_status)'"
  echo "  once the share answered: threads $(threads_of)"
  expect_alive_then_closed Escape "closes that never answer"
  end_share
  expect_nothing_left "closes that never answer"
fi

echo "1 passed, 0 failed"
