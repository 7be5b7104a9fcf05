# A Wayland desktop for a Qt program under test, inside the X desktop of
# desktop_session.sh: weston with its X11 backend, a window on that X
# server whose keyboard and mouse are its seat's, and with its own X server
# for X programs (Xwayland), through which the Wayland clipboard reaches
# them. Sourced after desktop_session.sh and window_checks.sh.
#
# start_weston WORK: starts weston, its log in WORK, and adds it to the
# array `pids`; exports WAYLAND_DISPLAY and sets $weston_window (its window
# on the X desktop: keys sent there go to the Wayland window that has the
# focus) and $weston_x_display (its X server). Returns 1, saying why, where
# weston or its X11 backend is not installed or does not start.
#
# start_wayland_owner OWNER HOW [TEXT]: OWNER (wayland_clipboard_owner)
# takes the Wayland clipboard and answers as HOW says (answers TEXT,
# silent, trickles); sets $wayland_owner, which ends when another takes the
# clipboard. An owner before it, if any, is ended first. The owner's window
# takes the keyboard's focus, and weston gives it back to no one when that
# window goes: its window switcher (Super+Tab) gives it to the window that
# had it, if there is one.

start_weston() {
  local work=$1
  command -v weston >/dev/null || { echo "weston is not installed" >&2; return 1; }
  export WAYLAND_DISPLAY=wayland-ulvo-test
  weston --backend=x11-backend.so --xwayland --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    --width=1000 --height=700 >"$work/weston.log" 2>&1 &
  pids+=($!)
  local _
  for _ in $(seq 100); do
    weston_x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
    [ -n "$weston_x_display" ] && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    sleep 0.1
  done
  if [ -z "$weston_x_display" ]; then
    echo "weston did not start: $(grep -vE '^\s+(EGL|GL)_' "$work/weston.log" | tail -20)" >&2
    return 1
  fi
  # Found by its class: xdotool does not read the name weston gives it.
  for _ in $(seq 100); do
    weston_window=$(xdotool search --onlyvisible --class "Weston Compositor" 2>/dev/null | head -1) || true
    [ -n "$weston_window" ] && return 0
    sleep 0.1
  done
  echo "weston's window did not show" >&2
  return 1
}

start_wayland_owner() {
  local owner=$1
  shift
  if [ -n "${wayland_owner:-}" ]; then kill "$wayland_owner" 2>/dev/null || true; fi
  "$owner" "$@" >"$work/wayland-owner.log" 2>&1 &
  wayland_owner=$!
  pids+=("$wayland_owner")
  for _ in $(seq 100); do grep -qx owner "$work/wayland-owner.log" && break; sleep 0.1; done
  grep -qx owner "$work/wayland-owner.log" || fail "the Wayland owner did not take the clipboard: $(cat "$work/wayland-owner.log")"
  xdotool windowactivate --sync "$weston_window"
  xdotool keydown super key Tab keyup super
  sleep 0.3
}
