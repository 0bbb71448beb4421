#!/usr/bin/env bash
# `tarvolk compare` end to end: drill files of several writers against our
# programs, each kind of difference planted, the exit codes, the map and
# the JSON checked against the text report.
#   compare.sh SOURCE_DIR WORK_DIR COMMAND...
set -uo pipefail
source_dir=$1
work=$2
shift 2
tarvolk=("$@")
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/expect.sh"
board="$source_dir/examples/board.csv"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

# The report on standard output, without carriage returns.
report() { tr -d '\r' <stdout.txt; }
# compare CODE TEXT ARGS...: exit code, and TEXT a line of the report.
compare() {
  local code=$1 text=$2
  shift 2
  expect "$code" "" -- compare "$@"
  if [ -n "$text" ] && ! report | grep -qF -- "$text"; then
    fail "compare $* did not report '$text'; report: $(report)"
  fi
}
writer() { python3 "$here/write-drill.py" "$board" "$@"; }

# Our programs: as the list's tools (--exact-tools), and fitted to the library.
expect 0 "" -- drill "$board" --exact-tools -o exact.nc
expect 0 "" -- drill "$board" -o fitted.nc
for style in inch-tz inch-lz metric-decimal; do
  writer "$style" "$style.drl"
done

# The same holes in other orders, units and dialects are the same.
for side in "$board" inch-tz.drl inch-lz.drl metric-decimal.drl; do
  compare 0 "same: 349 holes on each side, within the tolerances" "$side" exact.nc
done
compare 0 "same: 349 holes" inch-tz.drl metric-decimal.drl
compare 0 "position 0.01 mm (the coarser unit of the two sides, of exact.nc)" inch-tz.drl exact.nc
compare 0 "position 0.00254 mm (the coarser unit of the two sides, of inch-tz.drl)" inch-tz.drl "$board"
# A tenth of our unit is no difference; ten of them are a hole moved.
writer metric-decimal tenth.drl move=100,0.001,0
compare 0 "same: 349 holes" tenth.drl exact.nc
writer metric-decimal ten.drl move=100,0.1,0
compare 1 "different: 0 missing, 0 extra, 1 moved, 0 resized; 348 holes the same" ten.drl exact.nc
report | grep -q -- "-> (.*) by (-0.1000, 0.0000) mm  ten.drl:[0-9]* -> exact.nc:[0-9]*" ||
  fail "the moved hole's offset and lines are not said: $(report)"

# Each kind planted in a writer's file, against our program.
writer inch-tz removed.drl remove=7
compare 1 "missing (in A, not in B): 1" exact.nc removed.drl
writer inch-lz added.drl add=50.5,70.5,0.6
compare 1 "extra (in B, not in A): 1" exact.nc added.drl
report | grep -q "(50.5000, 70.5000) 0.600 mm  added.drl:" || fail "the extra hole is not named by its place and line: $(report)"
writer metric-decimal resized.drl resize=3,0.9
compare 1 "resized (same place, another diameter): 1" exact.nc resized.drl
writer metric-decimal far.drl move=3,0,5
compare 1 "1 missing, 1 extra, 0 moved" exact.nc far.drl
compare 1 "1 moved" exact.nc far.drl --moved-within 6
writer inch-tz shifted.drl shift=1.27,0
compare 1 "different: B is A moved by (+1.27, 0) mm; 0 missing, 0 extra, 0 moved, 0 resized; 349 holes the same" \
  exact.nc shifted.drl
writer metric-decimal mirrored.drl mirror-x=50
compare 1 "B is A mirrored in X about x = 50 mm" exact.nc mirrored.drl
writer inch-lz turned.drl turn=50,40
compare 1 "different: B is A turned by 180 degrees about (50, 40) mm; 0 missing, 0 extra, 0 moved, 0 resized" \
  exact.nc turned.drl
writer inch-lz shifted-removed.drl shift=-2,3 remove=0
compare 1 "B is A moved by (-2, +3) mm; 1 missing" exact.nc shifted-removed.drl

# The library's fit: every hole of a size resized, said once for the size.
compare 1 "0.330 mm -> 0.350 mm: 6 holes, the first" "$board" fitted.nc
report | grep -qF "drill fits each hole to the nearest drill" || fail "the fit is not explained: $(report)"
compare 0 "same: 349 holes" "$board" fitted.nc --diameter-tolerance 0.02
# Admitted by a wider tolerance: each side's holes at their own sizes, the fit explained, no size marked.
compare 0 "  0.330 mm                6         0" "$board" fitted.nc --diameter-tolerance 0.05
report | grep -qF "  0.350 mm                0         6" || fail "B's fitted size is not its own row: $(report)"
report | grep -qF "6 holes are the same within the diameter tolerance though their sizes differ" ||
  fail "the sizes admitted are not said: $(report)"
! report | grep -qF "   *" || fail "a size is marked on a run that is the same: $(report)"

# A side of several files: the plated and non-plated files against their program.
cp "$source_dir/examples/board-PTH.drl" "$source_dir/examples/board-NPTH.drl" .
pth="board-PTH.drl"
npth="board-NPTH.drl"
expect 0 "" -- drill "$pth" "$npth" --slots skip --exact-tools -o two.nc
compare 0 "A: board-PTH.drl (drill file, 345 holes), board-NPTH.drl (drill file, 4 holes)" \
  -a "$pth" -a "$npth" -b two.nc --slots skip
compare 1 "extra (in B, not in A): 4" -a "$pth" -a "$npth" -b two.nc -b "$npth" --slots skip
expect 2 "name the sides either as A B or with -a and -b" -- compare exact.nc -a "$pth" -b two.nc
# A file twice on a side counts its holes twice; on both sides it is compared with itself.
mkdir -p sub
expect 2 "board-NPTH.drl is named twice on side B (as ./sub/../board-NPTH.drl): its holes would count twice there" \
  -- compare -a "$pth" -b two.nc -b "$npth" -b "./sub/../$npth" --slots skip
! grep -qF -- "--panel" stderr.txt || fail "compare is advised to give --panel: $(cat stderr.txt)"
compare 0 "same: 4 holes" "$npth" "$npth"
expect 2 "- names standard input for one side only: it can be read once" -- compare - - <"$npth"
compare 0 "same: 4 holes" - "$npth" <"$npth"

# Many differences: the text lists 20 of a kind and says how many more.
added=()
for i in $(seq 0 29); do added+=("add=$((i * 3)),90,0.5"); done
writer metric-decimal many.drl "${added[@]}"
compare 1 "  ... and 10 more holes (--json lists them all)" exact.nc many.drl

# Slots: a CAD file with a G85 slot and a routed L, drilled with its slots
# as rows of hits. Compared as slots, the program is the file; a fault
# planted (in the copy its program is drilled from) is one difference a
# slot, naming the slot's line and the hits' lines.
cp "$source_dir/tests/e2e/compare-slots.drl" slots.drl
slot_line=$(grep -n 'G85' slots.drl | cut -d: -f1)
route_line=$(grep -n '^M15' slots.drl | cut -d: -f1) # a route starts where the router goes down
drill_slots() { expect 0 "" -- drill "$1" --slots drill --exact-tools -o "$2"; }
drill_slots slots.drl slots.nc
compare 0 "same: 7 holes and 2 slots on each side, within the tolerances" slots.drl slots.nc
report | grep -qF "2 slots of A drilled as rows of 65 holes of B" || fail "the rows are not counted: $(report)"
compare 0 "same: 7 holes and 2 slots on each side" slots.nc slots.drl
expect 0 "" -- drill slots.drl --slots drill -o fitted-slots.nc
compare 0 "same: 7 holes and 2 slots" slots.drl fitted-slots.nc --diameter-tolerance 0.1
holes_same="0 missing, 0 extra, 0 moved, 0 resized; 7 holes the same; slots:"
# fault | sed planting it | the verdict's slots | the difference's line (SLOT, ROUTE: their lines)
while IFS='|' read -r fault plant verdict said; do
  sed "$plant" slots.drl >"slot-$fault.drl"
  drill_slots "slot-$fault.drl" "slot-$fault.nc"
  said=${said//SLOT/$slot_line}
  said=${said//ROUTE/$route_line}
  compare 1 "different: $holes_same $verdict" slots.drl "slot-$fault.nc"
  report | grep -qF -- "$said" || fail "$fault: the report does not say '$said': $(report)"
  compare 1 "different: $holes_same ${verdict/1 missing, 0 extra/0 missing, 1 extra}" "slot-$fault.nc" slots.drl
done <<'FAULTS'
moved|s/^X20.0Y25.0G85X24.0Y25.0/X20.3Y25.0G85X24.3Y25.0/|0 missing, 0 extra, 1 moved, 0 resized, 0 gapped; 1 the same|slot (20.0000, 25.0000) -> (24.0000, 25.0000) 1.000 mm by (0.3000, 0.0000) mm  slots.drl:SLOT -> slot-moved.nc:
removed|/^G00X30/,/^M16/d|1 missing, 0 extra, 0 moved, 0 resized, 0 gapped; 1 the same|route of 2 segments (30.0000, 30.0000) -> (36.0000, 34.0000) 1.500 mm  slots.drl:ROUTE
resized|s/^T4C1.500/T4C1.600/|0 missing, 0 extra, 0 moved, 1 resized, 0 gapped; 1 the same|1.500 mm -> 1.600 mm  slots.drl:ROUTE -> slot-resized.nc:
FAULTS
# The CAD's slot longer than the program drills it; CAD against CAD, slot against slot.
sed 's/^X20.0Y25.0G85X24.0Y25.0/X20.0Y25.0G85X25.0Y25.0/' slots.drl >longer.drl
compare 1 "slots: 0 missing, 0 extra, 0 moved, 0 resized, 1 gapped; 1 the same" longer.drl slots.nc
report | grep -qF ": no hit at its end (25.0000, 25.0000)" || fail "the end not reached is not said: $(report)"
compare 1 "slots: 0 missing, 0 extra, 1 moved, 0 resized, 0 gapped; 1 the same" slots.drl slot-moved.drl
report | grep -qF "slots.drl:$slot_line -> slot-moved.drl:$slot_line" || fail "a slot against a slot: $(report)"
# A route moved and resized: moved, with both sizes, in the text and the JSON.
sed -e 's/^T4C1.500/T4C1.600/' -e 's/^G00X30.0Y30.0/G00X30.2Y30.0/' -e 's/^G01X36.0Y3/G01X36.2Y3/' slots.drl >moved-resized.drl
compare 1 "1.500 mm -> 1.600 mm by (0.2000, 0.0000) mm  slots.drl:$route_line -> moved-resized.drl:$route_line" \
  slots.drl moved-resized.drl
compare 1 "" slots.drl moved-resized.drl --json=moved-resized.json
python3 -c 'import json; m = json.load(open("moved-resized.json"))["slots"]["moved"][0]
assert m["resized"] and (m["a"]["diameter_mm"], m["b"]["diameter_mm"]) == (1.5, 1.6), m' ||
  fail "a route moved and resized is not so in the JSON"
# Long routes: a route of four segments, 3 m in all, and 20000 routes of a
# metre (a diagonal each), against a hit on each of their ends (each gapped) and against the
# slots' file (each missing), searched along in work of the hits beside
# them, not of their length (the test's timeout is the guard).
python3 - <<'PY'
head = "M48\nMETRIC\nT1C1.000\n%\nG90\nG05\nT1\n"
square = [(0, 0), (1000, 0), (1000, 500), (0, 500), (0, 10)]
routes = ["G00X0.0Y0.0\nM15\n" + "".join("G01X%.1fY%.1f\n" % p for p in square[1:]) + "M16\n"]
ends = list(square)
for i in range(20000):
    y = 600 + i * 0.4
    routes.append("G00X10.0Y%.1f\nM15\nG01X1010.0Y%.1f\nM16\n" % (y, y + 300))
    ends += [(10, y), (1010, y + 300)]
open("long.drl", "w").write(head + "".join(routes) + "G05\nT0\nM30\n")
open("ends.drl", "w").write(head + "".join("X%.1fY%.1f\n" % p for p in ends) + "T0\nM30\n")
PY
compare 1 "slots: 0 missing, 0 extra, 0 moved, 0 resized, 20001 gapped; 0 the same" long.drl ends.drl
compare 1 "slots: 20001 missing, 2 extra" long.drl slots.drl
# Against themselves and with each metre's end moved: each slot held to the
# slots that start or finish near it, not to every one.
compare 0 "same: 0 holes and 20001 slots on each side" long.drl long.drl
sed 's/^G01X1010.0/G01X1010.3/' long.drl >longer-routes.drl
compare 1 "slots: 20000 missing, 20000 extra, 0 moved, 0 resized, 0 gapped; 1 the same" long.drl longer-routes.drl
compare 1 "extra (in B, not in A): 65" slots.drl slots.nc --slots skip
expect 2 "--slots: takes compare or skip, not 'drill'" -- compare slots.drl slots.nc --slots drill
# The map draws the slots by their verdicts and, where one differs, the
# other side's: B's slot dashed (slot-b), or the row of hits of either side.
while read -r a b map classes; do
  compare 1 "" "$a" "$b" --map "$map"
  for class in $classes; do
    grep -q "class=\"$class\"" "$map" || fail "the map of $a against $b draws no $class"
  done
done <<'MAPS'
slots.drl slot-moved.nc slots.svg slot-moved slot-same slot-hits slot-moved-arrow
slot-moved.nc slots.drl row-of-a.svg slot-moved slot-same slot-hits slot-moved-arrow
slots.drl slot-moved.drl slot-to-slot.svg slot-moved slot-b slot-moved-arrow
slots.drl moved-resized.drl moved-resized.svg slot-moved slot-b
slot-resized.nc slots.drl resized-row-of-a.svg slot-resized slot-hits
MAPS
# After a whole board's shift, a hole moved on its own is said from where the
# shift puts A's hole to B's.
printf 'x,y,diameter\n10,10,1\n20,10,1\n30,10,1\n40,22.25,1\n50,30,1\n' >five.csv
printf 'x,y,diameter\n10.5,10,1\n20.5,10,1\n30.5,10,1\n41,22.25,1\n50,30,1\n' >five-shifted.csv
compare 1 "(40.5000, 22.2500) 1.000 mm -> (41.0000, 22.2500) by (0.5000, 0.0000) mm  five.csv:5" five.csv five-shifted.csv
# A routed whole circle is drawn in two halves (an arc to its own start draws
# nothing), and the page holds the circle, not only its ends.
printf 'M48\nMETRIC,TZ\nT1C1.0\n%%\nT1\nG00X20.0Y10.0\nM15\nG03X20.0Y10.0I-10.0J0\nM16\nG05\nX50.0Y10.0\nM30\n' >circle.drl
compare 0 "" circle.drl circle.drl --map circle.svg
grep -qF 'd="M20.0000 10.0000A10.0000 10.0000 0 1 1 0.0000 10.0000A10.0000 10.0000 0 0 1 20.0000 10.0000"' circle.svg ||
  fail "the whole circle is not drawn in two halves: $(grep -o 'class="slot-same"[^>]*' circle.svg)"
grep -qF 'class="board" x="4.000" y="4.000" width="51.000" height="21.000"' circle.svg ||
  fail "the page does not hold the circle: $(grep -o 'class="board"[^>]*' circle.svg)"
compare 1 "" slots.drl slot-moved.nc --json
report >slots.json
python3 - slots.json "$slot_line" <<'PY' || fail "the slots' JSON is not the report's"
import json, sys
doc = json.load(open(sys.argv[1]))
slots = doc["slots"]
assert not doc["same"] and doc["a"]["slots"] == 2 and doc["b"]["slots"] == 0
assert slots["counts"] == {"same": 1, "missing": 0, "extra": 0, "moved": 1, "resized": 0, "gapped": 0}
moved = slots["moved"][0]
assert moved["a"]["line"] == int(sys.argv[2]) and moved["a"]["kind"] == "slot"
assert moved["b"]["file"] == "slot-moved.nc" and moved["b"]["hits"] == 22, moved["b"]
assert moved["b"]["last_line"] - moved["b"]["first_line"] == 21, moved["b"] # a line a hit, as the text's range
assert abs(moved["dx_mm"] - 0.3) < 1e-9 and moved["dy_mm"] == 0 and moved["resized"] is False
assert [(s["diameter_mm"], s["a"], s["b"]) for s in slots["sizes"]] == [(1, 1, 1), (1.5, 1, 1)]
PY

# An inch hole list read in millimetres for want of --inch: drill's hint, and what it would change.
printf 'x,y,diameter\n1.0,1.0,0.126\n2.5,1.25,0.126\n0.5,0.5,0.126\n' >in.csv
expect 0 "" -- drill in.csv --inch -o in.nc
expect 1 "warning: if in.csv is in inches, --inch reads it so: the sides are then the same" -- compare in.csv in.nc
compare 0 "same: 3 holes" in.csv in.nc --inch
! grep -qF -- "--inch" stderr.txt || fail "the inch hint is given where --inch was: $(cat stderr.txt)"
expect 1 "" -- compare "$board" ten.drl
! grep -qF -- "--inch" stderr.txt || fail "the inch hint is given for a board in millimetres: $(cat stderr.txt)"

# Our program of the standard style, no tool table: its unit from --resolution, its drills from --rack.
printf 'T30 0.30\nT35 0.35\nT40 0.40\nT80 0.80\nT100 1.00\nT120 1.20\nT320 3.20\n' >rack.txt
head -n 3 rack.txt >short-rack.txt
expect 0 "" -- drill "$board" --rack rack.txt --resolution 0.001 --number-of-digits 6 --excellon-format standard \
  -o standard.nc
expect 2 "tool T30 has no diameter in the file: give --rack FILE with the drills the program was written for" -- \
  compare "$board" standard.nc --resolution 0.001
expect 2 "tool T80 has no diameter in the file, nor in short-rack.txt" -- \
  compare "$board" standard.nc --resolution 0.001 --rack short-rack.txt
compare 0 "same: 349 holes" "$board" standard.nc --resolution 0.001 --rack rack.txt --diameter-tolerance 0.02
grep -qF "standard.nc: 7 tools without a diameter in the file sized by rack.txt" stderr.txt ||
  fail "the rack's sizes are not said: $(cat stderr.txt)"
compare 0 "position 0.001 mm" standard.nc standard.nc --resolution 0.001 --rack rack.txt
expect 2 "--resolution" -- compare standard.nc standard.nc --resolution fine --rack rack.txt
# A header that says 0.01 mm over coordinates of 0.001 mm: the tolerance is the coordinates' unit, with
# --resolution 0.001 and without (the digits past the header's read as decimals).
expect 0 "" -- drill "$board" --exact-tools -o mismatch.nc --resolution 0.001 --number-of-digits 6 --allow-header-mismatch
for resolution in "--resolution 0.001" ""; do
  # shellcheck disable=SC2086 # the option and its value, or nothing
  compare 0 "position 0.001 mm (the coarser unit of the two sides, of mismatch.nc)" "$board" mismatch.nc $resolution
done

# A readable side without holes is a side of none: different from holes, the same as none.
printf 'x,y,diameter\n' >header-only.csv
: >zero-bytes.csv
printf 'M48\nMETRIC\n%%\nM30\n' >drills-none.drl
printf 'M48\nMETRIC\nT1C1.0\n' >cut-off.drl
# exit | side A | side B | a line of the report (or of the error)
while IFS='|' read -r code a b said; do
  compare "$code" "$said" "$a" "$b"
done <<'EMPTY'
1|header-only.csv|exact.nc|different: 0 missing, 349 extra, 0 moved, 0 resized; 0 holes the same
1|header-only.csv|exact.nc|A: header-only.csv (hole list, 0 holes): the side has no holes
1|exact.nc|drills-none.drl|different: 349 missing, 0 extra
0|header-only.csv|drills-none.drl|same: 0 holes on each side, within the tolerances
0|zero-bytes.csv|zero-bytes.csv|B: zero-bytes.csv (hole list, 0 holes): the side has no holes
EMPTY
expect 2 "cut-off.drl: no holes: the file ends inside its header" -- compare cut-off.drl exact.nc
expect 1 "header-only.csv: no holes: only a header" -- compare header-only.csv exact.nc

# Trouble is exit 2, as diff and cmp have it.
expect 2 "nothere.drl: cannot open" -- compare exact.nc nothere.drl
expect 2 "--tolerance" -- compare exact.nc exact.nc --tolerance fast
expect 2 "" -- compare exact.nc exact.nc --no-such-option
expect 2 "compare takes two sides" -- compare exact.nc
expect 0 "" -- compare --help
report | grep -qF -- "-a board-PTH.drl -a board-NPTH.drl -b board.nc" || fail "--help does not show a side of several files"

# The map: both sides, the differences marked, a legend; whole or nothing.
compare 1 "" exact.nc shifted-removed.drl --map shifted.svg
python3 - shifted.svg <<'PY' || fail "the compare map is not what it should be"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
ns = "{http://www.w3.org/2000/svg}"
classes = [e.get("class") for e in root.iter()]
assert classes.count("missing") == 1, classes.count("missing")
assert "legend" in classes and "same" in classes
assert any("moved by (-2, +3) mm" in (t.text or "") for t in root.iter(ns + "text"))
PY
compare 1 "" exact.nc ten.drl --map moved.svg
grep -q 'class="moved-arrow"' moved.svg || fail "a moved hole has no arrow on the map"
echo old >kept-map.old
expect 2 "" -- compare exact.nc ten.drl --map kept-map.old --json no-folder/report.json
[ "$(cat kept-map.old)" = old ] || fail "a map was replaced though the JSON beside it could not be written"

# The JSON: one document, its figures those of the text.
for pair in "exact.nc many.drl" "exact.nc shifted-removed.drl" "exact.nc turned.drl" "$board fitted.nc" "exact.nc resized.drl"; do
  read -r -a sides <<<"$pair"
  expect 1 "" -- compare "${sides[@]}"
  report >text.txt
  expect 1 "" -- compare "${sides[@]}" --json
  report >report.json
  python3 - report.json text.txt <<'PY' || fail "compare ${sides[*]} --json differs from its text"
import json, re, sys
raw = open(sys.argv[1]).read()
doc = json.loads(raw)
text = open(sys.argv[2]).read()
assert doc["version"] == 1 and doc["command"] == "compare"
noise = re.findall(r"-?\d+\.\d{10,}", raw)  # lengths are written to the nanometre
assert not noise, noise[:3]
c = doc["counts"]
line = text.splitlines()[0]
want = f'{c["missing"]} missing, {c["extra"]} extra, {c["moved"]} moved, {c["resized"]} resized; {c["same"]} holes the same'
assert line.endswith(want), (line, want)
for kind in ("missing", "extra", "moved", "resized"):
    assert len(doc[kind]) == c[kind], kind
for hole in doc["missing"]:
    assert hole["a"]["file"] and hole["a"]["line"] > 0
for hole in doc["extra"]:
    assert hole["b"]["file"] and hole["b"]["line"] > 0
tolerance = re.search(r"tolerances: position ([0-9.]+) mm", text).group(1)
assert abs(float(tolerance) - doc["tolerances"]["position_mm"]) < 1e-12
rows = re.findall(r"^  ([0-9.]+) mm +(\d+) +(\d+)( +[*])?$", text, re.M)
assert [(float(d), int(a), int(b), bool(mark)) for d, a, b, mark in rows] == \
    [(round(s["diameter_mm"], 3), s["a"], s["b"], s["differs"]) for s in doc["sizes"]]
assert doc["a"]["holes"] == sum(s["a"] for s in doc["sizes"])
if doc["transform"]["kind"] != "none":
    assert doc["transform"]["text"] in line
for group in doc["resized_sizes"]:
    assert f'{group["from_mm"]:.3f} mm -> {group["to_mm"]:.3f} mm: {group["holes"]} hole' in text
PY
done
cp exact.nc kept.nc
expect 2 "kept.nc: is there and is no report of ours" -- compare --json kept.nc exact.nc inch-tz.drl
cmp -s kept.nc exact.nc || fail "--json FILE replaced a drill file"
expect 0 "" -- compare exact.nc inch-tz.drl --json=same.json
report | grep -qF "same: 349 holes" || fail "with --json=FILE the text is not on standard output"
python3 -c 'import json,sys; d=json.load(open("same.json")); sys.exit(0 if d["same"] and d["counts"]["same"]==349 else 1)' ||
  fail "same.json does not say the sides are the same"

[ "$failures" -eq 0 ] && echo "compare: all cases passed"
exit $((failures > 0))
