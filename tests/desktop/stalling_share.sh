# A share that stops answering, for the end-to-end tests of both programs:
# a FUSE file system of the test's own (tests/support/bad_block_server)
# that holds one file, "file", served in the folder $work/share-N. Sourced
# after window_checks.sh.
#
# start_share SERVER FAULT: mounts a new share whose file has FAULT
# (open-stalls: no open of it ever returns; stops-when-told: no look at it
# and no open of it returns once stop_share_answering has been called;
# close-stalls: no close of it returns until answer_share_again);
# sets $share_file.
# stop_share_answering: from now on, as FAULT stops-when-told says; returns
# once the server says it has stopped.
# answer_share_again: every held close returns, and later ones at once (FAULT
# close-stalls); returns once the server says it answers.
# await_stall SECONDS: until a call has stalled on the share.
# end_share: kills the server, whose held calls then fail (so that the
# program they held can be reaped), and takes the mount away.
# end_shares: kills every share's server and takes its mount away, for an
# exit trap (a server with calls it holds ends only when killed outright).
# shares_here SERVER: whether a share can be mounted here; where none can
# (no FUSE in a container, say), says why and that the rows with shares are
# skipped, or, where ULVO_NO_SKIPS is set (./dev.sh test), fails.
# run_in_mounts_of_its_own "$0" "$@": at a script's start, runs the script
# again in a mount namespace of its own (where root may make one, and "/"
# is a mount point), so that a share's mount goes with the script and what
# it started, however the script is ended.
#
# expect_share_stopping_once_named_held_not_the_window WAY START NAME: the
# whole check of a share that stops answering once its file is named, for
# either program: START (start_program, or a function like it) starts the
# program with no file, NAME (a function) gives the share file's name as
# the program is to be given it, typed into the window; the share stops
# answering, Ctrl+H, and the window still answers and closes the way WAY
# says (as close_window_by), with nothing left once the share has gone.

share_count=0
share_pids=()

run_in_mounts_of_its_own() {
  [ "$(id -u)" = 0 ] && [ -z "${ULVO_OWN_MOUNTS:-}" ] || return 0
  # In a chroot "/" is no mount point, and cannot be made private: there
  # the shares are the machine's, and end_shares takes them away.
  unshare --mount --propagation private true 2>/dev/null || return 0
  ULVO_OWN_MOUNTS=1 exec unshare --mount --propagation private "$@"
}

start_share() {
  local server=$1 fault=$2
  share_count=$((share_count + 1))
  share_dir=$work/share-$share_count
  mkdir -p "$share_dir/mnt"
  "$server" "$share_dir/mnt" 4096 0 "$fault" >"$share_dir/said" 2>"$share_dir/server.log" &
  share_pid=$!
  share_pids+=("$share_pid")
  for _ in $(seq 100); do grep -qx ready "$share_dir/said" && break; sleep 0.1; done
  grep -qx ready "$share_dir/said" || fail "the share did not come up: $(cat "$share_dir/server.log")"
  share_file=$share_dir/mnt/file
}

stop_share_answering() {
  kill -USR1 "$share_pid"
  for _ in $(seq 100); do
    grep -qx stopped "$share_dir/said" && return 0
    sleep 0.1
  done
  fail "the share did not stop answering when told"
}

answer_share_again() {
  kill -USR2 "$share_pid"
  for _ in $(seq 100); do
    grep -qx answering "$share_dir/said" && return 0
    sleep 0.1
  done
  fail "the share did not answer again when told"
}

await_stall() {
  for _ in $(seq $(($1 * 10))); do
    grep -qx stalled "$share_dir/said" && return 0
    sleep 0.1
  done
  fail "no call stalled on the share within $1 s"
}

end_share() {
  kill -KILL "$share_pid" 2>/dev/null || true
  wait "$share_pid" 2>/dev/null || true
  # A killed server leaves its mount behind, cut off.
  fusermount3 -u -z "$share_dir/mnt" 2>/dev/null || true
  ! grep -qF " $share_dir/mnt " /proc/mounts || fail "the share is still mounted at $share_dir/mnt"
}

expect_share_stopping_once_named_held_not_the_window() {
  local way=$1 start=$2 name=$3 typed
  start_share "$share_server" stops-when-told
  typed=$("$name" "$share_file")
  "$start"
  xdotool type --delay 20 "$typed"
  stop_share_answering
  xdotool key ctrl+h
  await_stall 10
  expect_alive_then_closed "$way" "the share stopped answering"
  end_share
  expect_nothing_left "the share stopped answering"
}

shares_here() {
  local said="the share server was not built (no FUSE library)"
  if [ -n "$1" ] && said=$( (start_share "$1" none && end_share) 2>&1); then return 0; fi
  [ -z "${ULVO_NO_SKIPS:-}" ] || fail "no share can be mounted here, and no test may be skipped: $said"
  echo "SKIPPED, the rows with shares: no share can be mounted here: $said"
  return 1
}

end_shares() {
  local i mount pid
  for pid in "${share_pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  # Counted, not globbed: the mount point of a share whose server has gone
  # cannot be looked at, and a glob would not find it.
  for i in $(seq "$share_count"); do
    mount=$work/share-$i/mnt
    if grep -qF " $mount " /proc/mounts; then fusermount3 -u -z "$mount" 2>/dev/null || true; fi
  done
}
