#!/usr/bin/env bash
# Run in the emulated PC once, when it is made: the 32-bit Wine prefix the
# tests run in, a 32-bit Windows as the program's users have it. Under
# emulation wineboot gives up waiting for its services after about five
# minutes; the server is waited for until they are all up and done.
set -euo pipefail
export WINEPREFIX=/root/wine32 WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
started=$SECONDS
wine wineboot -i || echo "wineboot ended with $?; waiting for the server"
wineserver -w
[ -f "$WINEPREFIX/system.reg" ] || { echo "no prefix was made"; exit 1; }
echo "prefix made in $((SECONDS - started)) s"
