#!/usr/bin/env bash
# The include rules' checker (include_rules.sh) fed canned trees: one that
# keeps every rule passes, each file that breaks one is reported, and so is
# a map that states another rule than the tree's or none. The
# real tree breaks none, so without this a checker that checks nothing would
# pass too.
#
# usage: include_rules_test.sh INCLUDE_RULES.sh
set -euo pipefail
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"
source "$(dirname "${BASH_SOURCE[0]}")/map_changes.sh"

# A tree that keeps the rules: each folder including what it may.
good=$work/good
mkdir -p "$good"/{workers,file,digest,window,verify,text,qt,win32}
printf '#include <thread>\n#include "workers/worker_job.h"\n' >"$good/workers/worker_job.cpp"
printf '#include <thread>\n#include "file/reading_stopped.h"\n#include "workers/worker_job.h"\n' >"$good/file/read_ahead.cpp"
printf '#include <windows.h>\n#include "text/wide_text_windows.h"\n' >"$good/file/read_only_file_windows.cpp"
printf '#include <unistd.h>\n#include <signal.h>\n#include "file/system_read.h"\n' >"$good/file/system_read_posix.cpp"
printf '#include <vector>\n#include "digest/md5.h"\n#include "file/file_pieces.h"\n' >"$good/digest/md5.cpp"
printf '#include "window/notifier.h"\n' >"$good/window/main_window_model.h"
printf '#include "window/main_window_model.h"\n#include "digest/file_digest.h"\n#include "file/read_only_file.h"\n' >"$good/verify/hash_run.cpp"
printf '#include <windows.h>\n' >"$good/text/wide_text_windows.cpp"
printf '#include <QWidget>\n#include <xcb/xcb.h>\n#include <poll.h>\n#include "ui_main_window.h"\n#include "verify/verifier.h"\n' >"$good/qt/main_window.cpp"
printf '#include <windows.h>\n#include <commctrl.h>\n#include "text/wide_text_windows.h"\n#include "verify/verifier.h"\n' >"$good/win32/main_window.cpp"
cat >"$good/ARCHITECTURE.md" <<'MAP'
**Architecture Invariant:** `workers/` includes `workers/`.
**Architecture Invariant:** `file/` includes `file/`, `workers/`.
**Architecture Invariant:** `digest/` includes `digest/`, `file/`.
**Architecture Invariant:** `window/` includes `window/`.
**Architecture Invariant:** `verify/` includes `verify/`, `window/`, `digest/`, `file/`, `workers/`.
**Architecture Invariant:** `text/` includes `text/`.
**Architecture Invariant:** `qt/` includes `qt/`, `verify/`, `window/`.
**Architecture Invariant:** `win32/` includes `win32/`, `verify/`, `window/`, `text/`.
MAP
"$check" "$good" >"$work/good.out" || fail "a tree that keeps the rules: $(cat "$work/good.out")"

# A map that says another rule than the tree keeps, or none, for a folder.
expect_each_map_change_reported "$check" "$good" "$work" \
  's#`verify/` includes `verify/`, `window/`, `digest/`, `file/`, `workers/`#`verify/` includes `verify/`, `window/`, `digest/`, `file/`#' \
  's#`win32/` includes `win32/`, `verify/`, `window/`, `text/`#`win32/` includes `win32/`, `verify/`, `window/`, `text/`, `digest/`#' \
  '/`qt\/` includes/d'

# Each of these breaks one rule, alone in a copy of the good tree.
cases=(
  "workers/worker_job.cpp|#include \"file/read_ahead.h\"|workers/ may not include file/"
  "file/read_ahead.cpp|#include \"digest/md5.h\"|file/ may not include digest/"
  "file/read_ahead.cpp|#include \"text/wide_text_windows.h\"|file/ may not include text/"
  "file/read_ahead.cpp|#include <signal.h>|only qt/ and *_posix files"
  "digest/md5.cpp|#include \"window/main_window_model.h\"|digest/ may not include window/"
  "window/main_window_model.h|#include \"verify/verifier.h\"|window/ may not include verify/"
  "verify/hash_run.cpp|#include \"qt/main_window.h\"|verify/ may not include qt/"
  "verify/hash_run.cpp|#include \"text/wide_text_windows.h\"|verify/ may not include text/"
  "qt/main_window.cpp|#include \"win32/controls.h\"|qt/ may not include win32/"
  "win32/main_window.cpp|#include \"digest/file_digest.h\"|win32/ may not include digest/"
  "win32/main_window.cpp|#include \"file/read_ahead.h\"|win32/ may not include file/"
  "verify/verdict.cpp|#include <QString>|only qt/ includes Qt"
  "file/file_pieces.cpp|#include <windows.h>|only win32/, text/ and *_windows files"
  "window/event_pump.cpp|#include <unistd.h>|only qt/ and *_posix files"
  "file/read_ahead.cpp|#include <sys/stat.h>|only qt/ and *_posix files"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file line reason <<<"$entry"
  tree=$work/case
  rm -rf "$tree"
  cp -r "$good" "$tree"
  printf '%s\n' "$line" >>"$tree/$file"
  if "$check" "$tree" >"$work/case.out"; then fail "$file with $line passed"; fi
  grep -qF "$file: includes ${line#\#include }: $reason" "$work/case.out" ||
    fail "$file with $line: reported $(cat "$work/case.out")"
done
echo "1 passed, 0 failed"
