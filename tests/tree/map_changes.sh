# The tree checkers' self-tests share this, sourced: each change (a sed
# expression) made to the map of a copy of a good tree must fail the
# checker, and be reported against the map.
#
# usage: expect_each_map_change_reported CHECK GOOD_TREE SCRATCH CHANGE...
expect_each_map_change_reported() {
  local check=$1 good=$2 scratch=$3 change tree
  shift 3
  for change in "$@"; do
    tree=$scratch/map
    rm -rf "$tree"
    cp -r "$good" "$tree"
    sed -i "$change" "$tree/ARCHITECTURE.md"
    if "$check" "$tree" >"$scratch/map.out"; then fail "a map changed by $change passed"; fi
    grep -q '^ARCHITECTURE.md: ' "$scratch/map.out" || fail "a map changed by $change: reported $(cat "$scratch/map.out")"
  done
}
