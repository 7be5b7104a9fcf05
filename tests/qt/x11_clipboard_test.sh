#!/usr/bin/env bash
# How the Qt program reads the X11 clipboard, on a connection of its own,
# against owners of the tests' own (x11_clipboard_owner.py) on a real X
# server: a text handed over in parts (INCR) comes whole, its last part
# too; an owner that lists its formats and never sends is given up at the
# deadline and not asked again, and one that sends its parts too slowly is
# given up at the deadline all the same; nothing is left waiting (no thread,
# one connection kept).
#
# usage: x11_clipboard_test.sh PROBE   (tests/qt/x11_clipboard_probe)
set -euo pipefail
probe=$(realpath "$1")
desktop=$(cd "$(dirname "$0")/../desktop" && pwd)
owner=$desktop/x11_clipboard_owner.py
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
source "$desktop/desktop_session.sh"
source "$desktop/../support/fail.sh"
start_x_desktop "$work" || fail "no X server"

# An owner of the clipboard, as x11_clipboard_owner.py's arguments say;
# the one before it lets go.
start_owner() {
  "$owner" "$@" >"$work/owner.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do grep -qx owner "$work/owner.log" && return 0; sleep 0.1; done
  fail "the owner did not take the clipboard: $(cat "$work/owner.log")"
}

# Asks the clipboard $2 times, each within $1 ms: the lines the probe prints.
ask() { "$probe" "$DISPLAY" "$1" "$2" >"$work/said"; }
took() { sed -n "${1}p" "$work/said" | cut -f1; }
text() { sed -n "${1}p" "$work/said" | cut -f2-; }

echo "A text handed over in parts: whole, its last, shorter part too"
for size in 100000 10000 4096; do
  text=$(head -c "$size" /dev/zero | tr '\0' 'x')$(printf '%s' "-the end of $size bytes")
  start_owner incr "$text" 4096
  ask 5000 1
  [ "$(text 1)" = "$text" ] || fail "$size bytes in parts read as $(text 1 | wc -c) bytes: $(text 1 | tail -c 40)"
done

echo "An owner that lists its formats and never sends: given up at the deadline, then not asked again"
start_owner half
ask 500 4
[ "$(took 1)" -ge 450 ] && [ "$(took 1)" -lt 1500 ] || fail "the first request took $(took 1) ms"
[ -z "$(text 1)" ] || fail "the first request read '$(text 1)'"
for request in 2 3 4; do
  [ "$(took "$request")" -lt 100 ] || fail "request $request, to an owner that never answered, took $(took "$request") ms"
done
read -r _ threads _ sockets < <(tail -n 1 "$work/said")
[ "$threads" = 1 ] && [ "$sockets" -le 1 ] || fail "left after the requests: $(tail -n 1 "$work/said")"

echo "An owner that sends its parts too slowly: given up at the deadline"
start_owner incr "$(head -c 40000 /dev/zero | tr '\0' 'y')" 2000 0.3
ask 1000 1
[ "$(took 1)" -ge 950 ] && [ "$(took 1)" -lt 2000 ] || fail "a request to a slow owner took $(took 1) ms"
[ -z "$(text 1)" ] || fail "a text not whole by the deadline read as $(text 1 | wc -c) bytes"
read -r _ threads _ sockets < <(tail -n 1 "$work/said")
[ "$threads" = 1 ] && [ "$sockets" -le 1 ] || fail "left after the request: $(tail -n 1 "$work/said")"
echo "1 passed, 0 failed"
