#!/usr/bin/env bash
# dev.sh's stage runner, which carries `./dev.sh test`, fed canned stages:
# every stage runs even when one before it failed, a failed step ends its
# own stage, and the run fails and names each stage that failed, after a
# line for each stage with its result and its time. A runner
# that swallowed failures would pass every real run that happened to
# succeed. `./dev.sh test` itself, its steps replaced by notes, against the
# README's table of its stages.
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
    fails_too() { false; }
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
for result in 'passes: passed' 'fails_midway: failed' 'passes_too: passed'; do
  grep -qxE "$result in [0-9]+ s" <<<"$said" || fail "no line '$result in N s' at the end: $said"
done

run_stages two-fail fails_midway passes fails_too
[ "$status" != 0 ] || fail "a run with two failed stages ended with 0"
[ "$(grep -c '^FAILED: ' <<<"$said")" = 2 ] && grep -qx 'FAILED: fails_midway' <<<"$said" &&
  grep -qx 'FAILED: fails_too' <<<"$said" || fail "two failed stages are not both named: $said"

# What `./dev.sh test` runs, with every step that would build or install
# replaced by a note of it: one stage for each of the README's `test` rows,
# none twice, and every preset those rows name built by one of them.
# (Sourced, dev.sh goes to its own folder: the notes, and the logs the
# replaced steps write, are kept in $work.)
stages=$(bash -c '
  source "$1"
  notes=$2
  cd "$notes"
  install_build_depends() { :; }
  install_arm64_build_depends() { :; }
  install_missing() { :; }
  as_root() { :; }
  workflow() {
    echo "workflow $1" >>"$notes/steps"
    mkdir -p build/test-logs
    echo "100% tests passed, 0 tests failed out of 1" >"build/test-logs/$1.log"
  }
  test_debian_package() { echo "dpkg-buildpackage" >>"$notes/steps"; }
  check_reproducible() { echo "second build" >>"$notes/steps"; }
  stage() { echo "$*" >>"$notes/stages"; "$@"; }
  command_test >/dev/null
  cat "$notes/stages"' _ "$dev" "$work") || fail "./dev.sh test, its steps replaced, failed"
readme=$(dirname "$dev")/README.md
rows=$(grep -cE '^\| `test` [0-9]+' "$readme")
[ "$(wc -l <<<"$stages")" = "$rows" ] || fail "./dev.sh test runs the stages [$(paste -sd, <<<"$stages")], the README has $rows"
[ -z "$(sort <<<"$stages" | uniq -d)" ] || fail "./dev.sh test runs a stage twice: $(sort <<<"$stages" | uniq -d)"
for preset in $(grep -E '^\| `test` [0-9]+' "$readme" | cut -d'|' -f3 | grep -v '^ none' | grep -oE '`[a-z0-9-]+`' | tr -d '`'); do
  grep -qx "workflow $preset" "$work/steps" || fail "./dev.sh test never builds $preset, which the README's stages name"
done

# Each command that builds installs debian/control's build dependencies
# (CMake, the compilers, GoogleTest) before it builds: a fresh machine has
# none of them. Its steps are replaced by notes, and it ends at its first
# build.
for command in check test run package reproduce x86 arches fuzz; do
  steps=$(DISPLAY=:0 bash -c '
    source "$1"
    notes=$2/$3.steps
    install_build_depends() { echo install >>"$notes"; }
    install_arm64_build_depends() { :; }
    install_missing() { :; }
    as_root() { :; }
    workflow() { echo build >>"$notes"; exit 0; }
    cmake() { echo build >>"$notes"; exit 0; }
    build_debian_package() { echo build >>"$notes"; exit 0; }
    build_windows_packages() { echo build >>"$notes"; exit 0; }
    stage() { "$@"; }
    ( "command_$3" ) >/dev/null 2>&1 || true
    paste -sd" " "$notes" 2>/dev/null || true' _ "$dev" "$work" "$command" </dev/null)
  [ "${steps%% *}" = install ] || fail "./dev.sh $command does [$steps]: it builds before it installs the build dependencies"
done

listed=$("$dev" help | sed -nE 's#^  \./dev\.sh ([a-z0-9]+).*#\1#p' | sort | paste -sd' ')
defined=$(bash -c 'source "$1"; declare -F | sed -n "s/^declare -f command_//p"' _ "$dev" | sort | paste -sd' ')
[ -n "$listed" ] && [ "$listed" = "$defined" ] || fail "the list names [$listed], the commands are [$defined]"
"$dev" no-such-command >/dev/null 2>"$work/said" && fail "an unknown command ran"
grep -qx 'dev.sh: there is no command no-such-command; the commands are:' "$work/said" ||
  fail "an unknown command was answered with: $(head -3 "$work/said")"

# What a new user meets, each in one sentence and an exit code not 0: no
# graphical session for ./dev.sh run; no root and no sudo to install with.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$dev" run >/dev/null 2>"$work/said" || status=$?
[ "$status" != 0 ] && grep -q '^dev.sh: the program needs a graphical session' "$work/said" ||
  fail "./dev.sh run without a display ended with $status: $(cat "$work/said")"
status=0
PATH=/usr/bin/nonexistent:/bin bash -c 'source "$1"; id() { echo 1000; }; command() { [ "$2" != sudo ] && builtin command "$@"; }; as_root true' \
  _ "$dev" >/dev/null 2>"$work/said" || status=$?
[ "$status" != 0 ] && grep -q "^dev.sh: installing Debian's packages needs root, and there is no sudo here" "$work/said" ||
  fail "no root and no sudo ended with $status: $(cat "$work/said")"
echo "1 passed, 0 failed"
