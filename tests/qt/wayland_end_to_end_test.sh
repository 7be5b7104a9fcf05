#!/usr/bin/env bash
# The built program on a Wayland desktop (weston, inside Xvfb), with Wayland
# clipboard owners of the tests' own: one that hands its text over, one
# that takes the request and never writes, one that writes a byte every
# 0.9 s. With each of the two that never finish, a check gives up on the
# clipboard within its second, the window answers a screen reader's
# question within a second while the check waits, and Escape, sent as real
# key presses through weston, ends the program within a second.
#
# usage: wayland_end_to_end_test.sh PROGRAM WAYLAND_OWNER
#
# Exits 77 (CTest: skipped), saying why, where weston cannot start; where
# ULVO_NO_SKIPS is set (./dev.sh test), that fails instead.
set -euo pipefail
program=("$(realpath "$1")")
owner=$(realpath "$2")
desktop=$(cd "$(dirname "$0")/../desktop" && pwd)
probe=$desktop/atspi_probe.py
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

source "$desktop/desktop_session.sh"
source "$desktop/window_checks.sh"
source "$desktop/wayland_session.sh"
start_desktop_session "$work" || fail "no desktop"
if ! start_weston "$work"; then
  [ -z "${ULVO_NO_SKIPS:-}" ] || fail "weston cannot start here, and no test may be skipped"
  echo "SKIPPED: weston cannot start here (see above)"
  exit 77
fi

printf 'The file its publisher meant.\n' >"$work/download.iso"
md5=$(md5sum <"$work/download.iso" | cut -d' ' -f1)

# Starts the program on the Wayland desktop, its X programs' server the
# compositor's; waits until a screen reader finds it. Sets $app. A program
# built with the leak checker is not checked for leaks here: Qt's Wayland
# platform leaves objects of its connection and the keyboard's tables at
# the end, from a plugin unloaded by then, which no suppression can name;
# every other test looks for leaks.
start_wayland_program() {
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 QT_QPA_PLATFORM=wayland DISPLAY=$weston_x_display \
    "${program[@]}" "$@" </dev/null >"$work/app.log" 2>&1 &
  app=$!
  for _ in $(seq 100); do "$probe" status "$app" >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "the program is not on the accessibility bus: $(cat "$work/app.log")"
}

# Keys for the Wayland window that has the focus: real presses on weston's
# window, which hands them on.
wayland_key() {
  xdotool windowactivate --sync "$weston_window"
  xdotool key "$@"
}

expect_status() {
  local status
  for _ in $(seq 50); do status=$("$probe" status "$app"); [ "$status" = "$1" ] && return 0; sleep 0.1; done
  fail "$2: the status line reads '$status', not '$1'"
}

echo "A Wayland owner that hands its text over: the Clipboard field holds it, the MD5 sum matches"
start_wayland_owner "$owner" answers "$md5"
start_wayland_program "$work/download.iso"
expect_status Success "an owner that answers"
[ "$("$probe" verdict "$app")" = "MD5 sum matches" ] || fail "the verdict reads '$("$probe" verdict "$app")'"
[ "$("$probe" text "$app" Clipboard)" = "${md5^^}" ] || fail "the field reads '$("$probe" text "$app" Clipboard)'"
wayland_key Escape
await_end 5
[ "$status" = 0 ] || fail "Escape ended the program with exit code $status"

for how in silent trickles; do
  case $how in
    silent) owner_does="takes the request and never writes" ;;
    trickles) owner_does="writes a byte every 0.9 s" ;;
  esac
  echo "A Wayland owner that $owner_does: the window answers while a check waits for the text, Escape ends it at once"
  start_wayland_owner "$owner" answers "$md5"
  start_wayland_program "$work/download.iso"
  expect_status Success "before the owner that $how"
  # A new owner: the one before answered, and is asked again.
  start_wayland_owner "$owner" "$how"
  wayland_key ctrl+h
  sleep 0.2
  took=$(timeout 5 "$probe" answers "$app") || fail "$how: the window did not answer a screen reader within 5 s"
  [ "$took" -lt 1000 ] || fail "$how: the window answered a screen reader only after $took ms"
  echo "  a screen reader's question answered in $took ms while the check waited"
  expect_status "File does not match either hash" "the owner $how"
  [ "$("$probe" text "$app" Clipboard)" = "NO TEXT WAS IN THE CLIPBOARD" ] ||
    fail "$how: the Clipboard field reads '$("$probe" text "$app" Clipboard)'"
  wayland_key ctrl+h
  since=$(date +%s%N)
  wayland_key Escape
  await_end 5
  took=$((($(date +%s%N) - since) / 1000000))
  [ "$status" = 0 ] || fail "$how: Escape ended the program with exit code $status"
  [ "$took" -lt 1000 ] || fail "$how: Escape ended the program only after $took ms"
  echo "  Escape ended the program $took ms after"
done

echo "1 passed, 0 failed"
