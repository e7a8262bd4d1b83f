#!/bin/bash
# SPDX-License-Identifier: MIT
# tests/windows/wine-retry against a stand-in wine: which runs it makes once
# more and which failures pass through as they are. The stand-in plays each
# run of a table row in turn: what it prints, how wine ends.
set -u
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
# The stand-in: run N of a row does what $tmp/run-N says (a shell fragment).
cat >"$tmp/bin/wine" <<'STANDIN'
#!/bin/bash
n=$(( $(cat "$ROW/count" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$ROW/count"
. "$ROW/run-$n"
STANDIN
chmod +x "$tmp/bin/wine"

# What glibc's loader prints when it fails in wine's process at exit.
printf '%s\n' "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion \`i < nloaded' failed!" >"$tmp/loader"
loader="cat $tmp/loader >&2"
failures=0
# row NAME EXPECTED-RUNS EXPECTED-STATUS EXPECTED-STDOUT STDERR-PATTERN RUN-1 [RUN-2]
row() {
  local name=$1 runs=$2 want_status=$3 want_out=$4 err_pattern=$5
  shift 5
  export ROW="$tmp/$name"
  mkdir -p "$ROW"
  local i=1
  for body in "$@"; do
    printf '%s\n' "$body" >"$ROW/run-$i"
    i=$((i + 1))
  done
  local out status
  out=$(PATH="$tmp/bin:$PATH" WINE_RETRY_SILENCE=5 "$here/wine-retry" test.exe 2>"$ROW/err")
  status=$?
  local made
  made=$(cat "$ROW/count")
  if [ "$made" != "$runs" ] || [ "$status" != "$want_status" ] || [ "$out" != "$want_out" ] ||
     ! grep -qE "$err_pattern" "$ROW/err"; then
    echo "FAIL $name: $made runs (expected $runs), status $status (expected $want_status)," \
         "output [$out] (expected [$want_out]), standard error:" >&2
    sed 's/^/  /' "$ROW/err" >&2
    failures=$((failures + 1))
  fi
}

row after-passing 2 0 "all passed again" "loader failed running test.exe \\(status 127: Inconsistency" \
  "echo 'all passed'; $loader; exit 127" \
  "echo 'all passed again'; exit 0"
row before-starting 2 0 "ran" "wine's loader failed" \
  "echo 'wine client error:0: write: Bad file descriptor' >&2; exit 1" \
  "echo ran; exit 0"
row twice 2 127 "second" "^Inconsistency detected by ld.so: dl-fini" \
  "echo first; $loader; exit 127" \
  "echo second; $loader; exit 127"
row test-failed 1 1 "[  FAILED  ] 1 test" "^expected 3$" \
  "echo '[  FAILED  ] 1 test'; echo 'expected 3' >&2; exit 1"
row test-prints-the-words 1 1 "" "^  Inconsistency detected by ld.so" \
  "echo '  Inconsistency detected by ld.so: quoted by a test' >&2; exit 1"
row passed-with-the-words 1 0 "ok" "Inconsistency" \
  "echo ok; $loader; exit 0"
row silent 2 0 "ran" "no output; ran again" \
  "exit 1" \
  "echo ran; exit 0"

[ "$failures" = 0 ] || exit 1
echo "wine-retry: every row as expected"
