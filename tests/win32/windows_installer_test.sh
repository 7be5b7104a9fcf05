#!/usr/bin/env bash
# The Windows installer under Wine, on a real X server with a window manager:
# installed silently for the user; the program, its licence and notices,
# the Start menu shortcut, the "Open with" registration and the entry among
# the installed programs (version, maker, icon) in place; the registered
# open command, run on a file as Explorer runs it, opens the window on that
# file with its verdict against the clipboard; the next version installs
# over it and leaves one entry; uninstalling leaves no file, folder,
# shortcut or key behind.
#
# usage: windows_installer_test.sh PACKAGE.msi NEXT_VERSION.msi OPEN_WITH.exe VERSION DOWNLOAD_TYPES MAKER
# (VERSION: the version PACKAGE.msi installs; DOWNLOAD_TYPES: the list
# resources/download_types.txt that "Open with" must offer; MAKER: the
# maker's name, as the build gives it.)
set -euo pipefail
msi=$(realpath "$1")
next_msi=$(realpath "$2")
open_with=$(realpath "$3")
version=$4
download_types=$5
maker=$6
program_file=${ULVO_PROGRAM:?the file name of the program, as the build sets it}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/wine_session.sh"
start_wine_desktop

windows() { "$wine" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null; }
# One value of a registry key, or nothing.
reg_value() { windows reg query "$1" "${@:2}" | awk -F'    ' 'NF >= 4 {print $4}'; }
installed_programs() { windows uninstaller --list; }
# Everything under the prefix's drive, and every key of the registry
# (values left out: Wine keeps counters of its own there). The Windows
# Installer's own cache folders and the keys that hold its records are the
# system's, made at its first use: they may stay, empty; anything left
# inside them still counts.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . | grep -v '^./users/[^/]*/Temp' |
     grep -vx -e './windows/Installer' -e './users/[^/]*/AppData/Roaming/Microsoft/Installer' | sort) >"$1.files"
  local hive
  for hive in HKCU HKLM; do
    windows reg export "$hive" "$work/$hive.reg" /y >/dev/null
    iconv -f UTF-16 -t UTF-8 "$work/$hive.reg" | tr -d '\r' | grep '^\[' |
      grep -vE -e '\\Microsoft\\Installer(\\(Features|Products|UpgradeCodes))?\]$' \
               -e '\\CurrentVersion\\Installer\\(UpgradeCodes|UserData(\\S-[0-9-]+(\\(Components|Products))?)?)\]$'
  done | sort >"$1.keys"
}

# The desktop's menus, icons and file types of this machine's user, where
# Wine's menu builder would copy the shortcut, its icon and "Open with":
# nothing of the test may land there, outside its prefix.
desktop_dirs=("$HOME/.local/share/applications" "$HOME/.local/share/desktop-directories"
  "$HOME/.local/share/icons" "$HOME/.local/share/mime" "$HOME/.config/menus")
touch "$work/started"
written_outside() {
  local dir
  for dir in "${desktop_dirs[@]}"; do
    [ ! -d "$dir" ] || find "$dir" -newer "$work/started" ! -type d
  done
}

printf 'The file its publisher meant.\n' >"$work/download.iso"
md5=$(md5sum <"$work/download.iso" | cut -d' ' -f1)
download=$(windows_path "$work/download.iso")
local_app_data=$(unix_path "$(windows cmd /c 'echo %LOCALAPPDATA%')")
start_menu=$(unix_path "$(windows cmd /c 'echo %APPDATA%')")/Microsoft/Windows/Start\ Menu/Programs
folder="$local_app_data/Programs/$product"
open_key="HKCU\\Software\\Classes\\Applications\\$program_file.exe"
snapshot "$work/before"

echo "Installed silently, for this user"
"$wine" msiexec /i "$(windows_path "$msi")" /qn </dev/null >/dev/null 2>&1 || fail "msiexec /i ended with $?"
for file in $program_file.exe LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  [ -s "$folder/$file" ] || fail "no $file in the user's programs folder"
done
cmp -s "$folder/LICENSE.txt" "$here/../../LICENSE" || fail "the installed licence is not the project's"
[ -s "$start_menu/$product.lnk" ] || fail "no shortcut in the Start menu"
[ "$(reg_value "$open_key" /v FriendlyAppName)" = "$product" ] || fail "no friendly name for Open with"
# Wine's menu builder runs when a shortcut or a file type is installed.
[ -z "$(written_outside)" ] || fail "the installer wrote to this machine's desktop: $(written_outside)"
command=$(reg_value "$open_key\\shell\\open\\command" /ve)
[ "$command" = "\"$(windows_path "$folder")\\$program_file.exe\" \"%1\"" ] || fail "the open command is '$command'"
# Every value of SupportedTypes against every extension of the list, as
# they are, neither side filtered: a MIME type among the values would be
# an extension no file has.
offered=$(windows reg query "$open_key\\SupportedTypes" | awk '$2 ~ /^REG_/ {print $1}' | sort)
listed=$(awk '!/^#/ {for (i = 2; i <= NF; i++) print $i}' "$download_types" | sort)
[ "$offered" = "$listed" ] || fail "Open with offers $(echo $offered), not the download types' $(echo $listed)"

echo "Listed among the installed programs, with its version, maker and icon"
entries=$(installed_programs)
[ "$(grep -c "|||$product\$" <<<"$entries")" = 1 ] || fail "installed programs: $entries"
product_code=${entries%%|||*}
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"
[ "$(reg_value "$uninstall_key" /v DisplayVersion)" = "$version" ] || fail "the entry's version is not $version"
[ "$(reg_value "$uninstall_key" /v Publisher)" = "$maker" ] || fail "the entry's maker"
windows reg export HKCU "$work/user.reg" /y >/dev/null
icon=$(iconv -f UTF-16 -t UTF-8 "$work/user.reg" | tr -d '\r' | sed -n 's/^"ProductIcon"="\(.*UlvoMd5.ico\)"$/\1/p' | sed 's/\\\\/\\/g')
[ -n "$icon" ] && [ -s "$(unix_path "$icon")" ] || fail "the entry has no icon"

echo "Open with: the registered command opens the window on the file, and the verdict follows"
set_clipboard "$md5"
"$wine" "$open_with" "$download" </dev/null >"$work/app.log" 2>&1 &
app=$!
win=$(window_titled "$product" 20 any)
xdotool windowactivate --sync "$win"
sleep 1
expect_verdict_colour "$verdict_green" "the file opened with $product"
stop_program

echo "The next version installs over it: one entry, the new version"
"$wine" msiexec /i "$(windows_path "$next_msi")" /qn </dev/null >/dev/null 2>&1 || fail "the upgrade ended with $?"
entries=$(installed_programs)
[ "$(grep -c "|||$product\$" <<<"$entries")" = 1 ] || fail "after the upgrade, installed programs: $entries"
[ "${entries%%|||*}" != "$product_code" ] || fail "the upgrade left the old product"
[ -s "$folder/$program_file.exe" ] || fail "the upgrade removed the program"

echo "Uninstalled: no file, folder, shortcut or key left"
"$wine" msiexec /x "$(windows_path "$next_msi")" /qn </dev/null >/dev/null 2>&1 || fail "msiexec /x ended with $?"
[ -z "$(installed_programs)" ] || fail "still installed: $(installed_programs)"
snapshot "$work/after"
diff "$work/before.files" "$work/after.files" >"$work/left" || fail "files left: $(cat "$work/left")"
"$here/installer_keys.py" "$work/before.keys" "$work/after.keys" "$msi" "$next_msi" \
  --name "$program_file" --name "$product" --name "$maker" >"$work/left" || fail "keys left: $(cat "$work/left")"
[ -z "$(written_outside)" ] || fail "the installer wrote to this machine's desktop: $(written_outside)"
echo "1 passed, 0 failed"
