#!/usr/bin/env bash
# Runs a Windows test program under Wine in the build's own Wine prefix. The
# Wine server and the prefix's services are started here when they are not
# running (under a lock, since CTest runs tests side by side), with their
# output going nowhere, so that they hold none of CTest's pipes open.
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
mkdir -p "$WINEPREFIX"
(
  flock 9
  # The server is started here, kept for a minute after its last program, so
  # that it never goes away in the middle of a test run (one that wineboot
  # starts by itself ends a few seconds after its last program). It says 0
  # when it has just started, 2 when one was running. A server started now
  # has none of the prefix's services yet, and a new prefix no registry:
  # wineboot makes them here, output going nowhere; otherwise the test
  # program would, and the services would keep its output pipe (and CTest
  # waiting on it) open for as long as they live.
  if wineserver -p 60 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" wineboot -i </dev/null >/dev/null 2>&1 9>&- ||
      { echo "wine_run.sh: wineboot failed in $WINEPREFIX" >&2; exit 1; }
  fi
) 9>"$WINEPREFIX.lock"
exec "$wine" "$@"
