#!/usr/bin/env bash
# The configure-time check of the download types' list (resources/
# download_types.cmake) fed the project's list, which it must take, and
# lines it must refuse: a MIME type or an extension of the wrong form (a
# type with a comma at its end, a second slash, no subtype), an extension
# without its dot or with two, a dot inside.
#
# usage: download_types_test.sh DOWNLOAD_TYPES_CMAKE DOWNLOAD_TYPES_TXT
set -euo pipefail
check=$1
list=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
miss() { echo "FAIL: $*"; failures=$((failures + 1)); }
takes() { cmake -DFILE="$1" -P "$check" >"$work/out" 2>&1; }

takes "$list" || miss "the project's list is refused: $(cat "$work/out")"
printf '# a comment\napplication/x-tar .tar\napplication/x-cd-image\napplication/x-7z-compressed .7z\n' >"$work/good"
takes "$work/good" || miss "a good list is refused: $(cat "$work/out")"

while IFS= read -r line; do
  printf '%s\n' "$line" >"$work/bad"
  takes "$work/bad" && miss "taken: $line"
done <<'LINES'
application/zip zip
application/x-compressed-tar x.tgz
application/x-compressed-tar tar.gz
application/x-compressed-tar .tar.gz
application/x-compressed-tar .t/gz
application/x-tar ..tar
octet-stream .bin
Application/zip .zip
application/x-tar,gz .tar
application/zip/ .zip
application/ .zip
LINES
exit $((failures > 0))
