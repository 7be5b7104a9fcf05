#!/usr/bin/env bash
# The include rules of the tree, checked against every source file of the
# program's folders: what each folder may include of the others, and where
# a toolkit's or a system's own headers may appear. tests/ and bench/ may
# include anything. And the map, ARCHITECTURE.md, held to them: each of its
# "Architecture Invariant: `X/` includes ..." lines names what X/ may
# include, exactly, and every folder has one.
#
# usage: include_rules.sh TREE   (prints each file and include that breaks
#                                 a rule; exits 1 if any does)
set -euo pipefail
tree=$1

# The project folders each folder may include. A platform twin of the core
# (*_windows.*) may include text/ besides.
declare -A may_include=(
  [workers]="workers"
  [file]="file workers"
  [digest]="digest file"
  [window]="window"
  [verify]="verify window digest file workers"
  [text]="text"
  [qt]="qt verify window"
  [win32]="win32 verify window text"
)
# The headers of the toolkits and of the systems the program runs on.
qt_header='^(Q[A-Za-z]*|xcb/.*)$'
windows_header='^(windows|windowsx|shellapi|commctrl|commdlg|oleacc|objbase|ole2|oleauto|bcrypt|shlobj|winuser|winerror)\.h$'
posix_header='^(unistd|fcntl|poll|iconv|langinfo|dlfcn|pthread|signal|spawn|dirent)\.h$|^sys/'

broken=0
report() {
  echo "$1: includes $2: $3"
  broken=1
}

map=$tree/ARCHITECTURE.md
invariant='^\*\*Architecture Invariant:\*\* `([a-z0-9]+)/` includes (.*)$'
declare -A stated=()
if [ -f "$map" ]; then
  while IFS= read -r line; do
    [[ $line =~ $invariant ]] || continue
    stated[${BASH_REMATCH[1]}]=$(grep -oE '`[a-z0-9]+/`' <<<"${BASH_REMATCH[2]}" | tr -d '`/' | sort | paste -sd' ')
  done <"$map"
fi
for folder in "${!may_include[@]}"; do
  expected=$(tr ' ' '\n' <<<"${may_include[$folder]}" | sort | paste -sd' ')
  if [ -z "${stated[$folder]+set}" ]; then
    echo "ARCHITECTURE.md: states no rule of what $folder/ includes"
    broken=1
  elif [ "${stated[$folder]}" != "$expected" ]; then
    echo "ARCHITECTURE.md: says $folder/ includes ${stated[$folder]}, the rule is $expected"
    broken=1
  fi
done

for folder in "${!may_include[@]}"; do
  [ -d "$tree/$folder" ] || continue
  for file in "$tree/$folder"/*.h "$tree/$folder"/*.cpp "$tree/$folder"/*.in; do
    [ -e "$file" ] || continue
    name=${file#"$tree/"}
    base=$(basename "$file")
    windows_twin=false posix_twin=false
    [[ $base == *_windows.* ]] && windows_twin=true
    [[ $base == *_posix.* ]] && posix_twin=true
    while read -r include; do
      case $include in
        \"*)
          header=${include:1:-1}
          [[ $header == */* ]] || continue  # generated beside the file (ui_*.h)
          target=${header%%/*}
          allowed=" ${may_include[$folder]} "
          $windows_twin && allowed+="text "
          [[ $allowed == *" $target "* ]] ||
            report "$name" "$include" "$folder/ may not include $target/"
          ;;
        \<*)
          header=${include:1:-1}
          if [[ $header =~ $qt_header ]] && [ "$folder" != qt ]; then
            report "$name" "$include" "only qt/ includes Qt"
          elif [[ $header =~ $windows_header ]] && [ "$folder" != win32 ] && [ "$folder" != text ] && ! $windows_twin; then
            report "$name" "$include" "only win32/, text/ and *_windows files include Windows' headers"
          elif [[ $header =~ $posix_header ]] && [ "$folder" != qt ] && ! $posix_twin; then
            report "$name" "$include" "only qt/ and *_posix files include POSIX's own headers"
          fi
          ;;
      esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\([<"][^>"]*[>"]\).*/\1/p' "$file")
  done
done
exit "$broken"
