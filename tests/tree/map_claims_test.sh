#!/usr/bin/env bash
# The map claims' checker (map_claims.sh) fed a canned tree whose map is
# true, then that map with one false claim at a time: a missing file, a
# label no test carries and one the table lacks, a build that is no test
# preset, a handler nothing declares. Each must be reported.
#
# usage: map_claims_test.sh MAP_CLAIMS.sh
set -euo pipefail
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"
source "$(dirname "${BASH_SOURCE[0]}")/map_changes.sh"

good=$work/good
mkdir -p "$good"/{verify,tests/verify}
printf 'void CalcHashes();\nvoid FillFields();\n' >"$good/verify/verifier.h"
printf 'ulvo_gtest(verify_tests SOURCES verdict_test.cpp LABELS verify)\nset_tests_properties(E PROPERTIES LABELS "e2e;verify")\n' \
  >"$good/tests/verify/CMakeLists.txt"
: >"$good/tests/verify/verdict_test.cpp"
cat >"$good/CMakePresets.json" <<'PRESETS'
{"testPresets": [{"name": "test", "configurePreset": "test"}, {"name": "tsan", "configurePreset": "tsan"}]}
PRESETS
cat >"$good/ARCHITECTURE.md" <<'MAP'
The verdict is in `verify/verifier.h`, tested in `verdict_test.cpp`; run `./dev.sh test`.

| Name | On the screen |
|---|---|
| `FillFields`, `CalcHashes` | the handlers |

| Label | What | Runs in |
|---|---|---|
| `verify` | the core | `test`, `tsan` |
| `e2e` | end to end | `test`; `./dev.sh x86` |

MAP
"$check" "$good" >"$work/good.out" || fail "a true map: $(cat "$work/good.out")"

expect_each_map_change_reported "$check" "$good" "$work" \
  's#`verify/verifier.h`#`verify/verdict.h`#' \
  's#`verdict_test.cpp`#`hash_run_test.cpp`#' \
  '/^| `e2e`/d' \
  's#^| `verify` |#| `verify`, `slow` |#' \
  's#`test`, `tsan`#`test`, `asan`#' \
  's#`FillFields`, `CalcHashes`#`FillFields`, `FormKeyPress`#'
echo "the checker passes a true map and reports each of 6 false claims"
