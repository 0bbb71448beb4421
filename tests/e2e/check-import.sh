#!/usr/bin/env bash
# `tarvolk import` against libgerbv on drill files of other dialects, then
# the imported list drilled again as EIA tape with repeat codes.
#   check-import.sh TARVOLK GERBV_HOLES WORK_DIR FILE...
set -uo pipefail
tarvolk=$1
reader=$2
work=$3
shift 3
if [ ! -x "$reader" ]; then
  echo "FAIL: $reader is missing: scripts/build builds it"
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
failures=0
for file in "$@"; do
  name=$(basename "$file" .drl)
  if ! "$tarvolk" import "$file" -o "$work/$name.csv" 2>"$work/$name.log"; then
    echo "FAIL: $name: $(cat "$work/$name.log")"
    failures=$((failures + 1))
    continue
  fi
  "$reader" "$file" >"$work/$name.gerbv" 2>/dev/null
  if ! python3 - "$work/$name.csv" "$work/$name.gerbv" <<'PY'; then
import sys
ours = [tuple(map(float, l.split(","))) for l in open(sys.argv[1]) if l[0] not in "#x"]
theirs = [tuple(map(float, l.split())) for l in open(sys.argv[2]) if not l.startswith("#")]
if len(ours) != len(theirs):
    sys.exit("%d holes imported, libgerbv reads %d" % (len(ours), len(theirs)))
for i, (a, b) in enumerate(zip(ours, theirs)):
    if max(abs(p - q) for p, q in zip(a, b)) > 1e-3:
        sys.exit("hole %d: imported %s, libgerbv reads %s" % (i + 1, a, b))
print("%s: %d holes as libgerbv reads them" % (sys.argv[1], len(ours)))
PY
    echo "FAIL: $name differs from libgerbv"
    failures=$((failures + 1))
    continue
  fi
  count=$(grep -vc '^[#x]' "$work/$name.csv")
  if ! "$tarvolk" drill "$work/$name.csv" -o "$work/$name.exc" --map "$work/$name.svg" --output-code eia \
    --repeat-r-codes enabled --exact-tools --resolution 0.001 --number-of-digits 6 --allow-header-mismatch 2>"$work/$name.drill.log"; then
    echo "FAIL: $name: drilling the imported list: $(cat "$work/$name.drill.log")"
    failures=$((failures + 1))
  elif [ "$(grep -c 'h0$' "$work/$name.svg")" != "$count" ]; then
    echo "FAIL: $name: the EIA program does not drill the $count imported holes"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "import: all files agree with libgerbv"
exit $((failures > 0))
