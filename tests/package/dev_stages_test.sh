#!/usr/bin/env bash
# dev.sh's stage runner, which carries `./dev.sh test`, fed canned stages:
# every stage runs even when one before it failed, a failed step ends its
# own stage, and the run fails and names what failed. A runner that
# swallowed failures would pass every real run that happened to succeed.
# And its list of commands, the one place they are named: every command it
# runs is in the list, and nothing else.
#
# usage: dev_stages_test.sh DEV.SH
set -euo pipefail
dev=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"

# Runs the stages named in a shell that has sourced dev.sh, in $work/$1;
# sets $status and $said (what it printed).
run_stages() {
  local folder=$work/$1
  shift
  mkdir -p "$folder"
  status=0
  said=$(bash -c '
    source "$1"
    cd "$2"
    shift 2
    passes() { touch passed; }
    fails_midway() { false; touch after-the-failure; }
    passes_too() { touch passed-too; }
    for name in "$@"; do stage "$name"; done
    end_stages' _ "$dev" "$folder" "$@" 2>&1) || status=$?
}

run_stages all-pass passes passes_too
[ "$status" = 0 ] || fail "two passing stages ended with $status: $said"
[ -e "$work/all-pass/passed" ] && [ -e "$work/all-pass/passed-too" ] || fail "a passing stage did not run"

run_stages one-fails passes fails_midway passes_too
[ "$status" != 0 ] || fail "a run with a failed stage ended with 0"
[ ! -e "$work/one-fails/after-the-failure" ] || fail "the step after a failed one ran: set -e was off in the stage"
[ -e "$work/one-fails/passed-too" ] || fail "the stage after a failed one did not run"
grep -qx 'FAILED: fails_midway' <<<"$said" || fail "the failed stage is not named: $said"
grep -q 'FAILED: pass' <<<"$said" && fail "a passing stage is named as failed: $said"

listed=$("$dev" help | sed -nE 's#^  \./dev\.sh ([a-z0-9]+).*#\1#p' | sort | paste -sd' ')
defined=$(bash -c 'source "$1"; declare -F | sed -n "s/^declare -f command_//p"' _ "$dev" | sort | paste -sd' ')
[ -n "$listed" ] && [ "$listed" = "$defined" ] || fail "the list names [$listed], the commands are [$defined]"
"$dev" no-such-command >/dev/null 2>&1 && fail "an unknown command ran"
echo "1 passed, 0 failed"
