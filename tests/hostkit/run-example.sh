#!/usr/bin/env bash
# The example C host: its program and the driver's error as it prints them,
# and its exit status when the library cannot be loaded. Output goes through
# files (a Windows program's pipes stay open under Wine).
#   run-example.sh EXPECTED WORK_DIR HOST_COMMAND...
set -uo pipefail
expected=$1
work=$2
shift 2
rm -rf "$work"
mkdir -p "$work"
failures=0

"$@" >"$work/out.txt" 2>"$work/err.txt"
status=$?
tr -d '\r' <"$work/out.txt" >"$work/out-lf.txt"
if [ "$status" -ne 0 ]; then
  echo "FAIL: the example host exited with $status: $(cat "$work/err.txt")"
  failures=$((failures + 1))
elif ! diff -u "$expected" "$work/out-lf.txt"; then
  echo "FAIL: the example host printed something else than $expected"
  failures=$((failures + 1))
fi

"$@" no-such-dir/missing-library >"$work/missing-out.txt" 2>"$work/missing-err.txt"
status=$?
if [ "$status" -ne 3 ] || ! grep -q 'cannot load no-such-dir/missing-library' "$work/missing-err.txt"; then
  echo "FAIL: a missing library gave status $status and: $(cat "$work/missing-err.txt")"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "example host: as expected"
[ "$failures" -eq 0 ]
