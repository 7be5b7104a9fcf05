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
  prebuild_in_background() { :; }
  workflow() {
    echo "workflow $1" >>"$notes/steps"
    mkdir -p build/test-logs
    echo "100% tests passed, 0 tests failed out of 1" >"build/test-logs/$1.log"
    printf "<testsuite\n\ttests=\"1\"\n\tfailures=\"0\"\n\tskipped=\"0\"\n>\n</testsuite>\n" >"build/test-logs/$1.xml"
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
    cd "$2"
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

# What a command installs is what it uses: `check` the build dependencies
# with the developer's tests, and none of what only `test` uses; `package`
# what making the packages needs (the Windows programs' compilers and
# installer tools, Debian's, arm64's build dependencies), and none of the
# tools that only check them.
installs_of() {
  DISPLAY=:0 bash -c '
    source "$1"
    cd "$2"
    install_build_depends() { echo "build-depends${*:+ $*}" >&3; }
    install_arm64_build_depends() { echo "arm64 build-depends" >&3; }
    install_missing() { printf "%s\n" "$@" >&3; }
    as_root() { :; }
    workflow() { :; }
    build_debian_package() { :; }
    build_arm64_package() { :; }
    build_windows_packages() { :; }
    check_reproducible() { :; }
    "command_$3" >/dev/null 2>&1 </dev/null
    true' _ "$dev" "$work" "$1" 3>&1 2>/dev/null
}
tools_of() { bash -c 'source "$1" >/dev/null; eval "printf \"%s\\n\" \"\${$2[@]}\""' _ "$dev" "$1"; }
check_installs=$(installs_of check)
[ "$check_installs" = "build-depends pkg.ulvo-md5.devtests" ] || fail "./dev.sh check installs: $check_installs"
package_installs=$(installs_of package | sort)
expected=$( (echo "build-depends"; echo "arm64 build-depends"; tools_of WINDOWS_BUILD_TOOLS; tools_of DEBIAN_BUILD_TOOLS) | sort)
[ "$package_installs" = "$expected" ] || fail "./dev.sh package installs [$(paste -sd' ' <<<"$package_installs")], not [$(paste -sd' ' <<<"$expected")]"

# The architectures' stage as each one's JUnit report counts its tests: a
# line for each, and the stage fails when a test of any failed, or when
# none ran.
arches_say() {
  local reports=$1
  bash -c '
    source "$1"
    cd "$2"
    reports=$3
    workflow() {
      local arch=${1#linux-}
      mkdir -p build/test-logs
      if [ -e "$reports/$arch" ]; then cp "$reports/$arch" "build/test-logs/$1.xml"; fi
    }
    run_arches' _ "$dev" "$work/arches" "$reports" 2>&1
}
junit() { printf '<?xml version="1.0"?>\n<testsuite name="x"\n\ttests="%s"\n\tfailures="%s"\n\tdisabled="0"\n\tskipped="%s"\n\t>\n</testsuite>\n' "$@"; }
mkdir -p "$work/arches" "$work/good" "$work/bad" "$work/none"
for arch in arm64 armhf i386 s390x; do
  junit 126 0 6 >"$work/good/$arch"
  junit 126 0 6 >"$work/bad/$arch"
  [ "$arch" = armhf ] || junit 126 0 6 >"$work/none/$arch"
done
junit 126 1 0 >"$work/bad/s390x"
said=$(arches_say "$work/good") || fail "the architectures' stage failed with every test passed: $said"
grep -qx 'i386: 120 passed, 0 failed, 6 skipped' <<<"$said" || fail "the stage said: $said"
said=$(arches_say "$work/bad") && fail "the stage passed with a failed test on s390x: $said"
grep -qx 's390x: 125 passed, 1 failed, 0 skipped' <<<"$said" || fail "the stage said: $said"
said=$(arches_say "$work/none") && fail "the stage passed with no test run on armhf: $said"
grep -qx 'armhf: no test ran, the build failed (above)' <<<"$said" || fail "the stage said: $said"

# The builds made beforehand: a stage's workflow starts only once its
# preset's build made beforehand has ended (two builds in one folder at once
# would spoil it), and one that failed there is not taken as made. Its cmake
# is a note of when each step began and ended; the build of tsan fails.
said=$(bash -c '
  source "$1"
  cd "$2"
  mkdir -p prebuild
  cd prebuild
  id() { echo 1000; }
  cmake() {
    local what=$*
    echo "begin $what" >>steps
    [ "$what" != "--build --preset sanitize" ] || sleep 1
    echo "end $what" >>steps
    [ "$what" != "--build --preset tsan" ]
  }
  prebuild_in_background
  workflow sanitize >/dev/null
  await_prebuilt tsan && echo "tsan taken as made"
  await_prebuilt linux-s390x || echo "linux-s390x not made"
  wait "$prebuilder"
  cat steps' _ "$dev" "$work" 2>&1) || fail "building beforehand failed: $said"
order=$(grep -nE '^(end --build --preset sanitize|begin --workflow --preset sanitize)$' <<<"$said" | cut -d: -f2 | paste -sd,)
[ "$order" = "end --build --preset sanitize,begin --workflow --preset sanitize" ] ||
  fail "the sanitize stage's workflow did not wait for the build made beforehand: $said"
grep -qx 'tsan taken as made' <<<"$said" && fail "a build that failed beforehand was taken as made: $said"
grep -qx 'linux-s390x not made' <<<"$said" && fail "a build made beforehand was not taken as made: $said"
grep -qx 'begin --build --preset windows-x86-test' <<<"$said" || fail "the builds beforehand stopped at a failed one: $said"

# A second ./dev.sh waits for the lock of the apt that runs, saying so, and
# goes on once it is free (an apt-get that finds the lock taken twice).
mkdir -p "$work/bin"
cat >"$work/bin/apt-get" <<'APT'
#!/bin/sh
count=$(cat "$APT_TRIES" 2>/dev/null || echo 0)
echo $((count + 1)) >"$APT_TRIES"
[ "$count" -ge 2 ] && exit 0
echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 42 (apt-get)" >&2
exit 100
APT
chmod +x "$work/bin/apt-get"
said=$(PATH="$work/bin:$PATH" APT_TRIES="$work/tries" bash -c 'source "$1"; as_root() { "$@"; }; sleep() { :; }; apt_get update' _ "$dev" 2>&1) ||
  fail "apt_get gave up on a lock that went free: $said"
[ "$(cat "$work/tries")" = 3 ] && [ "$(grep -c "^dev.sh: waiting for apt's lock" <<<"$said")" = 2 ] ||
  fail "apt_get with the lock taken twice tried $(cat "$work/tries") times and said: $said"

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
