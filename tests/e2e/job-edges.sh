#!/usr/bin/env bash
# The shop's edges of a job end to end: the files CAD programs write for a
# board without some holes, slots drilled within the driver's limits and
# in the file's order, every figure said true.
#   job-edges.sh SOURCE_DIR WORK_DIR COMMAND...
set -uo pipefail
source_dir=$1
work=$2
shift 2
tarvolk=("$@")
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

# The program's lines without carriage returns.
program() { tr -d '\r' <"$1"; }

# The plated file of a board and the non-plated one KiCad writes for a
# board without non-plated holes: the plated holes are drilled, the empty
# file noted. Inputs that together drill nothing stay an error.
printf 'M48\nMETRIC,TZ\nT1C0.800\n%%\nG90\nG05\nT1\nX10.0Y10.0\nX20.0Y10.0\nT0\nM30\n' >board-PTH.drl
printf 'M48\n; #@! TF.FileFunction,NonPlated,1,2,NPTH\nFMAT,2\nMETRIC,TZ\n%%\nG90\nG05\nT0\nM30\n' >board-NPTH.drl
expect 0 "board-NPTH.drl: no holes: the file drills none; the job drills the other inputs' holes" -- \
  drill board-PTH.drl board-NPTH.drl -o board.exc
grep -qF "2 holes from board-PTH.drl (drill file), 0 from board-NPTH.drl (drill file)" stderr.txt ||
  fail "the inputs' report: $(cat stderr.txt)"
[ "$(program board.exc | grep -c '^X')" = 2 ] || fail "the plated holes were not drilled: $(program board.exc)"
expect 1 "board-NPTH.drl: no holes: the file drills none" -- drill board-NPTH.drl -o none.exc
cp board-NPTH.drl other-NPTH.drl
expect 1 "board-NPTH.drl: no holes: the file drills none, nor do the other inputs" -- \
  drill board-NPTH.drl other-NPTH.drl -o none.exc
# A hole list without holes (header only, empty, comments only), as an
# exporter writes one for a board without non-plated holes: the same note.
printf 'x,y,diameter\n' >empty-NPTH.csv
: >bare-NPTH.csv
printf '# none\n\n' >notes-NPTH.csv
for list in "empty-NPTH.csv: no holes: only a header" "bare-NPTH.csv: no holes: the file is empty" \
  "notes-NPTH.csv: no holes: only comments and blank lines"; do
  expect 0 "$list; the job drills the other inputs' holes" -- drill board-PTH.drl "${list%%:*}" -o list.exc
  [ "$(program list.exc | grep -c '^X')" = 2 ] || fail "the plated holes beside ${list%%:*}: $(program list.exc)"
done
expect 1 "empty-NPTH.csv: no holes: only a header, nor do the other inputs" -- \
  drill empty-NPTH.csv board-NPTH.drl -o none.exc
expect 1 "empty-NPTH.csv: no holes: only a header" -- drill empty-NPTH.csv -o none.exc
# A file cut off in its header, or without its end, may have lost holes: still an error beside others.
printf 'M48\nMETRIC,TZ\nT1C0.800\n' >cut.drl
expect 1 "cut.drl: no holes: the file ends inside its header (M48 without %): it is cut off" -- \
  drill board-PTH.drl cut.drl -o none.exc
[ ! -e none.exc ] || fail "a program was written for inputs without holes"

# Slots drilled: a slot whose hits pass the driver's limit is refused at its
# line before the hits are made, however long; the step follows the rack's
# drill that cuts the slot, and the ridge said is the one the hits leave;
# the hits come where the file drills the slot.
slot() { printf 'M48\nMETRIC,TZ\nT1C0.300\n%%\nT1\nX1.0Y1.0\nX0Y0G85X%sY0\nX5.0Y5.0\nM30\n' "$1" >"$2"; }
slot 9000000.0 long.drl
slot 100.0 slot.drl
slot 1.0 ord.drl
for run in "long.drl" "slot.drl --slot-cusp 1e-12"; do
  read -r -a arguments <<<"$run"
  expect 1 "${arguments[0]}:7: the slots make more than 200000 holes, the most a job can drill" -- \
    drill "${arguments[@]}" -o long.exc --slots drill
done
[ ! -e long.exc ] || fail "a program was written for a slot past the hole limit"
printf 'T1 0.2\n' >rack.txt
# 2 sqrt(2 * 0.1 * 0.01 - 0.01^2) = 0.0872 mm steps: 1148 over 100 mm, whose ridge is 0.00999 mm.
expect 0 "slot.drl: 1 slot (G85) drilled as 1149 hits, each two leaving at most 0.00999 mm of ridge" -- \
  drill slot.drl -o slot.exc --slots drill --rack rack.txt
expect 0 "ord.drl: 1 slot (G85) drilled as 11 hits" -- drill ord.drl -o ord.exc --slots drill --order as-given
[ "$(program ord.exc | grep '^X' | tr '\n' ' ')" = "X00100Y00100 X00000Y00000 X00010 X00020 X00030 X00040 X00050 X00060 X00070 X00080 X00090 X00100 X00500Y00500 " ] ||
  fail "the slot's hits are not in the file's order: $(program ord.exc | grep '^X' | tr '\n' ' ')"

# Racks and hole lists as spreadsheets save them: a "sep=;" first line,
# quoted cells, decimal commas and empty cells after the last; a rack copied
# from a drill file's header.
printf 'sep=;\r\nx;y;diameter\r\n1,5;2,5;0,8\r\n3;4;1,0;;\r\n' >sheet.csv
for rack in 'sep=;\ntool;diameter\nT1;0,8;\nT2;1,0;\n' '"T1","0.8"\n"T2","1.0"\n' 'T1C0.800\nT2C1.000\n'; do
  printf "$rack" >sheet-rack.csv
  expect 0 "2 holes, 2 tools" -- drill sheet.csv -o sheet.exc --rack sheet-rack.csv
  program sheet.exc | grep -qx 'T2C1.00' || fail "the rack $rack: $(program sheet.exc | grep '^T[0-9]*C')"
done
# A hole list of inches beside a drill file: the hint names the list.
printf 'x,y,diameter\n0.5,0.5,0.032\n3.2,2.4,0.125\n1,2,0.04\n' >inches.csv
expect 1 "inches.csv reads as a board in inches: with --inch every hole fits a tool" -- \
  drill board-PTH.drl inches.csv -o inches.exc
expect 0 "5 holes, " -- drill board-PTH.drl inches.csv -o inches.exc --inch
# map and stats read drill programs: a hole list is refused with what to run.
expect 1 "sheet.csv: a hole list, not a drill program: 'tarvolk drill sheet.csv --map sheet.svg' draws" -- map sheet.csv
expect 1 "sheet.csv: a hole list, not a drill program: 'tarvolk drill sheet.csv' reports" -- stats sheet.csv
[ ! -e sheet.svg ] || fail "a map was written for a hole list"

# A quarter arc's map spans the arc, not its circle.
printf 'M48\nMETRIC,TZ\nT1C1.0\n%%\nT1\nG00X10.0Y0\nM15\nG03X0Y10.0A10.0\nM16\nG05\nM30\n' >arc.drl
expect 0 "" -- map arc.drl -o arc.svg
grep -qF "from (-0.50, -0.50) to (10.50, 10.50) mm" arc.svg || fail "the arc's extent: $(grep -o 'from ([^<]*' arc.svg)"

# A coordinate after M16 without G05 moves the router: a warning at its line.
printf 'M48\nMETRIC,TZ\nT1C0.8\n%%\nT1\nX1.0Y1.0\nG00X0Y0\nM15\nG01X5.0Y0\nM16\nX7.0Y7.0\nM30\n' >up.drl
expect 0 "warning: up.drl:11: a coordinate in route mode with the tool up (after M16 or G00, before G05) is a move" -- \
  drill up.drl -o up.exc --slots skip

# An empty value on the command line: refused where the option has no
# "not given" to be, taken as unset where it has (a position, a cusp, a panel).
cp "$source_dir/examples/board.csv" empty-values.csv
for option in --resolution --fit --fit-tolerance --rapid-speed --hit-time --slots --order; do
  expect 1 "$option: " -- drill empty-values.csv -o empty.exc "$option" ''
done
for option in --park --tool-change-at --slot-cusp --zeros; do
  expect 0 "" -- drill empty-values.csv -o empty.exc "$option" ''
done
expect 1 "--resolution: takes" -- stats empty.exc --resolution ''
expect 1 "--park is given 2 times: give it once" -- drill empty-values.csv -o empty.exc --park 1,1 --park 2,2

[ "$failures" -eq 0 ] && echo "job edges: all cases pass"
[ "$failures" -eq 0 ]
