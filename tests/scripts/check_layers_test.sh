#!/usr/bin/env bash
# scripts/check-layers on small trees: an include across the libraries' lines passes only as the exact pair that a
# comment of the tree's CMakeLists.txt names, and a named pair that no file makes fails.
# Usage: check_layers_test.sh <path of scripts/check-layers>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree of two libraries, quenlar_high above quenlar_low, whose one cycle-closing include low/a.h -> high/b.h is
# named; extra lines are added to the files given as "path:line".
make_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src/low" "$work/src/high"
  cat >"$work/src/CMakeLists.txt" <<'CMAKE'
quenlar_layer(quenlar_low DIRS low)
quenlar_layer(quenlar_high DIRS high LINKS quenlar_low)
# low -> high: low/a.h -> high/b.h.
CMAKE
  printf '#pragma once\n#include "high/b.h"\n' >"$work/src/low/a.h"
  printf '#pragma once\n#include "low/a.h"\n#include "high/c.h"\n' >"$work/src/high/b.h"
  printf '#pragma once\n' >"$work/src/high/c.h"
  printf '#include "low/a.h"\n' >"$work/src/low/d.cpp"
  local edit
  for edit in "$@"; do
    printf '%s\n' "${edit#*:}" >>"$work/src/${edit%%:*}"
  done
}

# expect <exit code> <text the faults must hold, or ""> <case> <edits>...
expect() {
  local code=$1 text=$2 name=$3 output status
  shift 3
  make_tree "$@"
  output=$("$check" "$work/src" 2>&1)
  status=$?
  if [ "$status" != "$code" ] || { [ -n "$text" ] && [[ "$output" != *"$text"* ]]; }; then
    echo "FAIL: $name: exit $status (expected $code)" >&2
    echo "$output" >&2
    failures=1
  fi
}

expect 0 "" "the named pair passes"
expect 1 "low/a.h (quenlar_low) includes high/c.h (quenlar_high)" \
  "a named file includes another file of the upper library" 'low/a.h:#include "high/c.h"'
expect 1 "low/d.cpp (quenlar_low) includes high/b.h (quenlar_high)" \
  "an unnamed file includes the named included file" 'low/d.cpp:#include "high/b.h"'
expect 1 "allows low/d.cpp -> high/c.h, an include across the libraries' lines that no file makes" \
  "a named pair that no file makes" 'CMakeLists.txt:# and low/d.cpp -> high/c.h.'
exit "$failures"
