#!/bin/sh
# SPDX-License-Identifier: MIT
# The preview file against a real full disk, a read-only place and a current
# directory removed under the program: each ends with the right error, exit
# status 1 and nothing on stdout, and an existing file keeps what it held.
# The first two need a private mount namespace (root, or user namespaces);
# without one they are skipped (exit 77).
set -u
gen=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect NAME STATUS STDERR: compares the last run's outcome.
expect() {
  [ "$status" = "$2" ] || fail "$1: exit status $status, expected $2"
  [ ! -s "$work/out" ] || fail "$1: something on stdout: $(cat "$work/out")"
  printf '%s\n' "$3" | cmp -s - "$work/err" || fail "$1: stderr '$(cat "$work/err")', expected '$3'"
}

# 1. The current directory removed while the program runs.
mkdir "$work/gone"
(cd "$work/gone" && rmdir "$work/gone" && "$gen" preview) >"$work/out" 2>"$work/err"
status=$?
expect "removed directory" 1 'Cannot create file "files.html". No such file or directory'

# A custom code far larger than the small file system below.
printf '{"mmozidingyi": "' >"$work/big.json"
head -c 300000 /dev/zero | tr '\0' 'x' >>"$work/big.json"
printf '"}' >>"$work/big.json"

if unshare --mount true 2>/dev/null; then
  in_namespace="unshare --mount --propagation private"
elif unshare --mount --map-root-user true 2>/dev/null; then
  in_namespace="unshare --mount --map-root-user --propagation private"
else
  echo "no private mount namespace here: full disk and read-only cases skipped"
  [ "$failures" = 0 ] && exit 77
  exit 1
fi

# 2. The disk fills during the write: a 64 KiB tmpfs.
mkdir "$work/full"
$in_namespace sh -c '
  mount -t tmpfs -o size=64k tmpfs "$1" && cd "$1" && "$2" --settings "$3" preview' \
  sh "$work/full" "$gen" "$work/big.json" >"$work/out" 2>"$work/err"
status=$?
expect "full disk" 1 'Stream write error'

# 3. A read-only place holding an earlier preview file.
mkdir "$work/ro"
$in_namespace sh -c '
  mount -t tmpfs -o size=1m tmpfs "$1" && printf old >"$1/files.html" &&
  mount -o remount,ro "$1" && cd "$1" && "$2" preview; status=$?;
  [ "$(cat files.html)" = old ] || echo "files.html changed" >&2; exit $status' \
  sh "$work/ro" "$gen" >"$work/out" 2>"$work/err"
status=$?
expect "read-only place" 1 "Cannot create file \"$work/ro/files.html\". Read-only file system"

[ "$failures" = 0 ] && echo "all preview file faults reported"
exit $((failures > 0))
