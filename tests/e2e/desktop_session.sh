# A desktop of our own for a program under test, sourced by the end-to-end
# test and the window benchmark: a real X server (Xvfb) with a window
# manager (openbox), a session bus and the accessibility bus, so that the
# program can be driven, looked at and read the way a screen reader reads it.
#
# start_desktop_session WORK: starts it all, with logs and runtime files in
# WORK, exports DISPLAY, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS and
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON, and adds what it started to the array
# `pids` for the caller to stop. Returns 1 if the window manager does not
# come up.
start_desktop_session() {
  local work=$1
  # Xvfb picks a free display number and reports it. By default an X server
  # resets when its last client leaves, and refuses connections while it
  # does: the probe below is such a client, and a window manager connecting
  # just after it was turned away about one time in seven on a busy machine.
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  # A first start on a machine that has just installed its packages can
  # take seconds; a server that never comes says why in its log.
  local _
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  exec 3>&-
  if [ ! -s "$work/display" ]; then
    echo "Xvfb reported no display: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$(cat "$work/display")"
  for _ in $(seq 300); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
  if ! xprop -root >/dev/null 2>&1; then
    echo "the X server on $DISPLAY does not answer: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)

  eval "$(dbus-launch --sh-syntax)"
  pids+=("$DBUS_SESSION_BUS_PID")
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
  pids+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

  # Windows are activated only once the window manager runs; it says so on
  # the root window, with what it supports.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && return 0
    sleep 0.1
  done
  echo "the window manager did not start: $(cat "$work/openbox.log")" >&2
  echo "the X server's log: $(cat "$work/xvfb.log")" >&2
  return 1
}
