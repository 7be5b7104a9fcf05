#!/usr/bin/env bash
# The map's claims that can be read off the tree, held to it: every file
# and folder ARCHITECTURE.md names exists; its labels table names exactly
# the labels the tests' CMake files give, every label a build's tests carry
# among them; each build its "Runs in" column names is a test preset; and
# each handler its vocabulary names is declared in the program's code.
#
# usage: map_claims.sh TREE [BUILD_DIR]   (prints each claim that is false;
#                                          exits 1 if any is)
set -euo pipefail
tree=$1
build=${2:-}
map=$tree/ARCHITECTURE.md
broken=0
report() {
  echo "ARCHITECTURE.md: $*"
  broken=1
}

# The names in backquotes, one per line.
quoted() { grep -oE '`[^`]+`' | tr -d '`'; }

# Paths: a name with a folder, or a file name with a type the tree has.
while read -r name; do
  [[ $name =~ ^[A-Za-z0-9_./-]+$ ]] || continue
  [[ $name == */* || $name =~ \.(cpp|h|sh|md|json|txt|in|ui)$ ]] || continue
  [[ $name == .* || $name == *..* ]] && continue  # a command, a file type, a pattern
  [[ $name == build/* ]] && continue                # made by a build, not in the tree
  if [[ $name == */* ]]; then
    [ -e "$tree/${name%/}" ] || report "names $name, which is not in the tree"
  elif [ -z "$(find "$tree" -path "$tree/build" -prune -o -name "$name" -print -quit)" ]; then
    report "names $name, which no folder holds"
  fi
done < <(quoted <"$map" | sort -u)

# The labels table: the rows between its header and the next blank line.
table_labels=$(sed -n '/^| Label | What | Runs in |$/,/^$/p' "$map" | tail -n +3 | cut -d'|' -f2 | quoted | sort -u)
[ -n "$table_labels" ] || report "has no labels table"
given_labels=$(grep -rhoE 'LABELS +"?[a-z0-9;]+' --include=CMakeLists.txt "$tree/tests" |
  sed -E 's/LABELS +"?//' | tr ';' '\n' | sort -u)
while read -r label; do
  [ -z "$label" ] || grep -qx "$label" <<<"$table_labels" || report "labels table lacks $label, which tests carry"
done <<<"$given_labels"
while read -r label; do
  [ -z "$label" ] || grep -qx "$label" <<<"$given_labels" || report "labels table has $label, which no test carries"
done <<<"$table_labels"
if [ -n "$build" ]; then
  while read -r label; do
    grep -qx "$label" <<<"$table_labels" || report "labels table lacks $label, which the build's tests carry"
  done < <(ctest --test-dir "$build" --print-labels | sed -n 's/^  //p')
fi

# The builds the labels run in: test presets, each.
presets=$(grep -oE '"name": *"[a-z0-9-]+", *"configurePreset"' "$tree/CMakePresets.json" |
  sed -E 's/"name": *"([a-z0-9-]+)".*/\1/' | sort -u)
while read -r preset; do
  [[ $preset =~ ^[a-z0-9-]+$ ]] || continue
  grep -qx "$preset" <<<"$presets" || report "says tests run in $preset, which is no test preset"
done < <(sed -n '/^| Label | What | Runs in |$/,/^$/p' "$map" | tail -n +3 | cut -d'|' -f4 | quoted | sort -u)

# The handlers the vocabulary names.
while read -r handler; do
  grep -rqsE "\b$handler\(" --include=*.h "$tree/verify" "$tree/qt" "$tree/win32" "$tree/window" ||
    report "names the handler $handler, which no header declares"
done < <(grep -E '^\| `FillFields`' "$map" | cut -d'|' -f2 | quoted)

exit "$broken"
