#!/bin/bash
# SPDX-License-Identifier: MIT
# A file with a warning compiled twice through the build's compiler launcher,
# scripts/keep-diagnostics first (as make test's build has it) and then the
# rest of the build's launcher (ccache, cmake/ccache.cmake), into a fresh
# folder each time, with a private, empty cache: the second compile is a
# cache hit, and scripts/check-warnings must fail after each, naming the
# warning. Without ccache in the launcher both compiles are still checked,
# and the test is reported skipped.
#
#   cached_warning_test.sh SCRIPTS_DIR COMPILER [LAUNCHER...]
set -u
scripts=$1 compiler=$2
shift 2
launcher=("$scripts/keep-diagnostics")
cached=0
for part in "$@"; do
  case "$part" in
    */keep-diagnostics) ;;
    *) launcher+=("$part") ;;
  esac
  case "$part" in
    *ccache*) cached=1 ;;
  esac
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export CCACHE_DIR="$tmp/cache"
printf 'int answer() {\n  int unused = 1;\n  return 42;\n}\n' >"$tmp/warns.cpp"

failures=0
fail() {
  echo "FAIL: $1" >&2
  failures=$((failures + 1))
}

# compile N: the compile into build-N, then check-warnings on that folder.
compile() {
  local build="$tmp/build-$1"
  mkdir -p "$build"
  if ! (cd "$build" && "${launcher[@]}" "$compiler" -Wall -c "$tmp/warns.cpp" -o warns.cpp.o 2>compiler.log); then
    fail "compile $1 failed:"
    cat "$build/compiler.log" >&2
    return
  fi
  [ -f "$build/warns.cpp.o" ] || fail "compile $1 left no object"
  grep -q 'unused' "$build/compiler.log" || fail "compile $1 showed no warning"
  if "$scripts/check-warnings" "$build" 2>"$build/check.log"; then
    fail "check-warnings passed after compile $1"
  elif ! grep -q "warns.cpp:2:.*warning:.*unused" "$build/check.log"; then
    fail "check-warnings after compile $1 did not name the warning:"
    cat "$build/check.log" >&2
  fi
}

# The compiles the private cache has answered so far.
hits() {
  ccache --print-stats | awk -F '\t' '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { n += $2 }
                                     END { print n + 0 }'
}

compile 1
if [ "$cached" = 1 ]; then
  [ "$(hits)" = 0 ] || fail "the first compile was a cache hit in an empty cache"
fi
compile 2
if [ "$cached" = 1 ]; then
  [ "$(hits)" = 1 ] || fail "the second compile was not a cache hit ($(hits) hits)"
fi

[ "$failures" = 0 ] || exit 1
if [ "$cached" = 0 ]; then
  echo "No ccache in the build's compiler launcher: both compiles checked, without a cache"
  exit 77
fi
echo "cached warning: check-warnings failed after the compile and after the cache hit"
