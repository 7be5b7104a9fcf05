#!/usr/bin/env bash
# Runs a Windows test program under Wine, as wine.sh starts it, in the
# build's own Wine prefix. The Wine server and the prefix's services are
# started here when they are not running (under a lock, since CTest runs
# tests side by side), with their output going to a file, so that they
# hold none of CTest's pipes open.
#
# usage: wine_run.sh PROGRAM.exe [ARGUMENT...]   (set as CTest's emulator)
#
# The server and the services outlive this script; they must not inherit
# the lock (9>&-), or the next test would wait for it for ever.
set -euo pipefail
export WINEPREFIX=${ULVO_WINEPREFIX:?the build sets ULVO_WINEPREFIX}
wine=$(dirname "$0")/wine.sh
mkdir -p "$WINEPREFIX"
(
  flock 9
  # The server is started here and stays until wine_stop.sh stops it, so
  # that it never goes away in the middle of a test run (one that wineboot
  # starts by itself ends a few seconds after its last program). It says 0
  # when it has just started, 2 when one was running. A server started now
  # has none of the prefix's services yet, and a new prefix no registry:
  # wineboot makes them here; otherwise the test program would, and the
  # services would keep its output pipe (and CTest waiting on it) open for
  # as long as they live.
  if wineserver -p </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" wineboot -i </dev/null >"$WINEPREFIX.boot.log" 2>&1 9>&- ||
      { echo "wine_run.sh: wineboot failed in $WINEPREFIX: $(cat "$WINEPREFIX.boot.log")" >&2; exit 1; }
  fi
) 9>"$WINEPREFIX.lock"
exec "$wine" "$@"
