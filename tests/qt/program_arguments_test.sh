#!/usr/bin/env bash
# The command line belongs to the program, not to the toolkit: its first
# argument is the file to check, whatever it looks like, and nothing on it
# instructs Qt. Started as `ulvo-md5 -platform no-such-platform -reverse`,
# the program runs (on the offscreen platform the environment names) with
# "-platform" as its file name; Qt, handed those arguments, would stop at
# once for want of that platform.
#
# usage: program_arguments_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" timeout 3 "$program" -platform no-such-platform -reverse \
  >"$work/run.log" 2>&1 || status=$?
if [ "$status" != 124 ]; then
  cat "$work/run.log"
  echo "FAIL: started with arguments Qt knows, the program ended with $status instead of running"
  exit 1
fi
echo "1 passed, 0 failed"
