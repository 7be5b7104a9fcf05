# A desktop of our own for a program under test, sourced by the end-to-end
# tests, the window benchmark, the Debian package's test and the emulated
# PC's job: a real X server (Xvfb) with a window manager (openbox), so that
# the program can be driven and looked at; and for a Linux program also a
# session bus and the accessibility bus, so that it can be read the way a
# screen reader reads it.
#
# start_x_desktop WORK: starts the X server and the window manager, with
# their logs in WORK, exports DISPLAY, and adds what it started to the
# array `pids` for the caller to stop. Returns 1 if either does not come up.
#
# start_desktop_session WORK: the same, and the two buses, with runtime
# files in WORK; exports XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS and
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON besides.
start_x_desktop() {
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
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  # Windows are activated only once the window manager runs; it says so on
  # the root window, with what it supports.
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && return 0
    sleep 0.1
  done
  echo "the window manager did not start: $(cat "$work/openbox.log")" >&2
  echo "the X server's log: $(cat "$work/xvfb.log")" >&2
  return 1
}

start_desktop_session() {
  local work=$1
  start_x_desktop "$work" || return 1
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  eval "$(dbus-launch --sh-syntax)"
  pids+=("$DBUS_SESSION_BUS_PID")
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
  pids+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
