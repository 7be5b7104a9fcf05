#!/usr/bin/env bash
# Stops the Wine server of the build's own prefix, and with it the prefix's
# services, once the Windows tests are done: the services keep the server
# alive, and both would outlive the test run. Nothing running is nothing to
# stop.
#
# usage: wine_stop.sh   (ULVO_WINEPREFIX names the prefix, as for wine_run.sh)
set -euo pipefail
export WINEPREFIX=${ULVO_WINEPREFIX:?the build sets ULVO_WINEPREFIX}
wineserver -k 2>/dev/null || exit 0
wineserver -w
