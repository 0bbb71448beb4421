#!/usr/bin/env bash
# The read-back end to end: the real `tarvolk drill` driving a test build of
# the library that plants a fault in the program it writes
# ($TARVOLK_PLANTED_FAULT, Tarvolk/PlantedFault.h). Each fault stops the run
# as an internal error naming the first hole that differs, with nothing
# written: no program, map or JSON, an old program left byte for byte, no
# temporary file.
#   read-back-fault.sh SOURCE_DIR WORK_DIR PLANTED_LIBRARY COMMAND...
set -uo pipefail
source_dir=$1
work=$2
planted=$3
shift 3
tarvolk=("$@")
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/expect.sh"
rm -rf "$work"
mkdir -p "$work/planted"
cd "$work" || exit 1
cp "$source_dir/examples/board.csv" "$planted" .
cp "$planted" planted/
library="planted/$(basename "$planted")"
rm "$(basename "$planted")"

# Without a fault the test build writes what the shipped library writes.
expect 0 "" -- drill board.csv -o shipped.nc
expect 0 "read back: 349 holes, as the job" -- drill board.csv --library "$library" -o planted.nc
cmp -s shipped.nc planted.nc || fail "the test build without a fault writes another program"
rm planted.nc

printf 'M48\n; the program of an earlier run\nM30\n' >kept.nc
cp kept.nc kept.copy
# fault | what the read-back says of it
while IFS='|' read -r fault said; do
  for output in kept.nc new.nc; do
    TARVOLK_PLANTED_FAULT=$fault expect 1 "tarvolk: internal error: the program read back is not the job: $said" -- \
      drill board.csv --library "$library" -o "$output" --map new.svg --json=new.json
    grep -qF "no program was written" stderr.txt || fail "$fault: the message does not say nothing was written"
    cmp -s kept.nc kept.copy || fail "$fault: the program there before was touched"
    for file in new.nc new.svg new.json; do
      [ ! -e "$file" ] || fail "$fault: $file was written"
    done
    leftover=$(ls -A | grep -vxE 'board.csv|shipped.nc|kept.nc|kept.copy|planted|stdout.txt|stderr.txt')
    [ -z "$leftover" ] || fail "$fault: left behind: $leftover"
  done
  # The hole named is the job's, and what was read in its place.
  python3 - "$fault" stderr.txt <<'PY' || fail "$fault: the hole named is not the fault's: $(cat stderr.txt)"
import re, sys
fault, kind = sys.argv[1], sys.argv[1].split(":")[0]
text = open(sys.argv[2]).read()
m = re.search(r"hole (\d+) of 349 \(T(\d+) at X(-?\d+) Y(-?\d+)\) "
              r"(?:reads back as T(\d+) at X(-?\d+) Y(-?\d+) \(line \d+\)|is missing from the program)", text)
assert m, "no hole named"
hole, tool, x, y, tool_read, x_read, y_read = m.groups()
assert hole == fault.split(":")[1]
if tool_read is None:  # the last hole dropped
    assert kind == "drop" and hole == "349"
elif kind == "digit":  # one digit of X, and nothing else
    assert (tool_read, y_read) == (tool, y) and x_read != x and len(x_read) == len(x)
    assert sum(a != b for a, b in zip(x, x_read)) == 1
else:  # the hole after it, read in its place
    assert (x_read, y_read) != (x, y)
PY
done <<'FAULTS'
digit:1|hole 1 of 349 (
digit:200|hole 200 of 349 (
drop:7|hole 7 of 349 (
drop:349|hole 349 of 349 (
FAULTS

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
