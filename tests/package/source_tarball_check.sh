#!/usr/bin/env bash
# Whether an upstream tarball holds what git tracks and nothing else: every
# file git tracks below TREE but debian/, under the tarball's one top folder,
# and no file more (such as what a test run left in the work tree, or a
# build's output).
#
# usage: source_tarball_check.sh TARBALL TREE   (prints each file too many
#                                                or missing; exit 1 if any)
set -euo pipefail
tarball=$1
tree=$2
held=$(tar -tf "$tarball" | grep -v '/$' | cut -d/ -f2- | sort)
tracked=$(git -C "$tree" ls-files | grep -v '^debian/' | sort)
extra=$(comm -23 <(echo "$held") <(echo "$tracked"))
missing=$(comm -13 <(echo "$held") <(echo "$tracked"))
[ -z "$extra" ] && [ -z "$missing" ] && exit 0
[ -z "$extra" ] || sed 's/^/in the tarball, not tracked: /' <<<"$extra"
[ -z "$missing" ] || sed 's/^/tracked, not in the tarball: /' <<<"$missing"
exit 1
