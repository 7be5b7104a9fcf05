#!/usr/bin/env bash
# The release's facts as a build hands them to scripts (release_facts.sh,
# release_files.txt), compared with the values CMake has: each fact read
# back whole, spaces and all, and the program named where the build made it.
#
# usage: release_facts_test.sh BUILD PROGRAM VERSION PRODUCT MAKER PAGE PROGRAM_FILE
set -euo pipefail
build=$1 program=$2 version=$3 product=$4 maker=$5 page=$6 program_file=$7
source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"
source "$build/release_facts.sh"
for fact in "ULVO_PROGRAM=$program" "ULVO_VERSION=$version" "ULVO_PRODUCT_NAME=$product" "ULVO_MAKER=$maker" \
            "ULVO_PROJECT_PAGE=$page"; do
  name=${fact%%=*}
  [ "${!name}" = "${fact#*=}" ] || fail "release_facts.sh says $name is '${!name}', CMake '${fact#*=}'"
done
read -r named <"$build/release_files.txt"
[ "$(realpath "$build/$named")" = "$(realpath "$program_file")" ] ||
  fail "release_files.txt names $named, the program is $program_file"
echo "release_facts.sh and release_files.txt say what CMake has"
