# A desktop for the Windows program under test, sourced by the Windows
# end-to-end tests after they set $work (a fresh folder) and $here (this
# folder): the desktop of ../desktop/desktop_session.sh with the checks of
# window_checks.sh (sets $desktop, that folder), and a Wine prefix of the
# test's own in $work. Exports
# WINEPREFIX and sets $wine, which starts a Windows program as every test
# does (../win32/wine.sh); the shares of ../desktop/stalling_share.sh. When
# the test ends, the prefix's server, whatever the test added to the array
# `pids`, the shares and $work go.
export WINEPREFIX=$work/wineprefix
wine=$here/wine.sh
pids=()
cleanup() {
  wineserver -k 2>/dev/null || true
  end_shares
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

desktop=$(cd "$here/../desktop" && pwd)
source "$desktop/desktop_session.sh"
source "$desktop/window_checks.sh"
source "$desktop/stalling_share.sh"

# The name Windows programs in the prefix know a file by (up to 260
# characters: winepath cuts longer ones).
windows_path() { "$wine" winepath -w "$1" 2>/dev/null; }

# Starts the desktop, and a server that stays between the program's runs,
# with the prefix booted; their output goes nowhere, since the prefix's
# services must hold none of the test's pipes.
start_wine_desktop() {
  start_desktop_session "$work" || fail "no desktop"
  mkdir -p "$WINEPREFIX"
  wineserver -p 30 </dev/null >/dev/null 2>&1
  "$wine" wineboot -i </dev/null >/dev/null 2>&1
}
