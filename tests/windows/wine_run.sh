#!/usr/bin/env bash
# Runs a Windows test program under Wine: the build's own Wine prefix,
# booted once (under a lock, since CTest runs tests side by side), with the
# Wine server and the prefix's services started with their output going
# nowhere whenever the server is not running, so that they hold none of
# CTest's pipes open.
#
# usage: wine_run.sh PROGRAM.exe [ARGUMENT...]   (set as CTest's emulator)
#
# The server and the services outlive this script; they must not inherit
# the lock (9>&-), or the next test would wait for it for ever.
set -euo pipefail
export WINEPREFIX=${ULVO_WINEPREFIX:?the build sets ULVO_WINEPREFIX}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot -i </dev/null >/dev/null 2>&1 9>&-
  fi
  # The server says 0 when it has just started, 2 when one was running. A
  # server started now has none of the prefix's services yet: start them
  # here, or the test program would, and they would keep its output pipe
  # (and CTest waiting on it) open for as long as they live.
  if wineserver -p 60 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
) 9>"$WINEPREFIX.lock"
exec "$wine" "$@"
