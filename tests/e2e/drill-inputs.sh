#!/usr/bin/env bash
# What `tarvolk drill` takes in, end to end: hole lists as people save them,
# inputs that never end, diameters fitted as read, a rack of drills, panels.
#   drill-inputs.sh SOURCE_DIR WORK_DIR linux|windows COMMAND...
set -uo pipefail
source_dir=$1
work=$2
target=$3
shift 3
tarvolk=("$@")
board="$source_dir/examples/board.csv"
rack="$source_dir/examples/rack.txt"
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

# The program's lines without carriage returns.
program() { tr -d '\r' <"$1"; }

# Hole lists as spreadsheets save them: ';' with decimal commas, quoted
# fields, and "Unicode text" (UTF-16 with a byte order mark, tabs).
printf 'x;y;diameter\n1,5;2,5;0,8\n' >semicolons.csv
printf '"x","y","diameter"\n"1,5","2.5","0,8"\n' >quoted.csv
printf 'x\ty\tdiameter\r\n1,5\t2,5\t0,8\r\n' | iconv -f UTF-8 -t UTF-16 >unicode.txt
printf 'x\ty\tdiameter\r\n1,5\t2,5\t0,8\r\n' | iconv -f UTF-8 -t UTF-16BE >no-mark.txt
# Lines ended by a carriage return alone, as old Macintosh programs save them.
printf 'x,y,diameter\r1.5,2.5,0.8\r' >returns.csv
for list in semicolons.csv quoted.csv unicode.txt returns.csv; do
  expect 0 "1 hole, 1 tool" -- drill "$list" -o list.exc
  program list.exc | grep -qx 'X00150Y00250' || fail "$list was not read as (1.5, 2.5): $(program list.exc | grep '^X')"
done
expect 1 "no-mark.txt: the text is UTF-16 without a byte order mark" -- drill no-mark.txt -o list.exc
printf '1,5,2,5,0,8\n' >commas.csv
expect 1 "commas.csv:1: expected x, y, diameter (3 fields), found 6; with decimal commas, separate the fields by ';'" \
  -- drill commas.csv -o list.exc
# Inch diameters read as millimetres: the message names --inch.
printf 'x,y,diameter\n0.5,0.5,0.032\n3.2,2.4,0.125\n1,2,0.04\n' >inches.csv
expect 1 "inches.csv reads as a board in inches: with --inch every hole fits a tool" -- drill inches.csv -o list.exc
expect 0 "3 holes, 3 tools" -- drill inches.csv -o list.exc --inch
# Options for drill files' numbers are named as not taken for a hole list.
expect 0 "inches.csv: --units inch not taken: it is for drill files; a hole list's units are set by --inch or --mm" \
  -- drill inches.csv -o list.exc --inch --units inch
expect 0 "inches.csv: --units mm, --zeros and --format not taken: they are for drill files" \
  -- drill inches.csv -o list.exc --inch --units mm --zeros lz --format 2:4

# A program punched as a tape (EIA, with a blank leader, or even parity) is
# a drill file to drill too: it gives the program the plain text gives.
expect 0 "" -- drill "$board" -o plain.exc
for coding in "--output-code eia" "--output-code eia --blank-tape-length 20" "--new-line-code cr-lf --even-parity on"; do
  read -r -a options <<<"$coding"
  expect 0 "" -- drill "$board" -o tape.exc "${options[@]}"
  expect 0 "349 holes from tape.exc (drill file)" -- drill tape.exc -o from-tape.exc
  cmp -s from-tape.exc plain.exc || fail "a tape ($coding) drilled again differs from the plain program"
done
# A hole list of one line without its line feed whose bytes are EIA codes too is still a hole list.
printf '1;1;1' >digits.csv
expect 0 "1 hole from digits.csv (hole list)" -- drill digits.csv -o digits.exc

# A drill file saved as "Unicode" (UTF-16 with its mark) is read by every
# command, as a hole list is.
program plain.exc | iconv -f UTF-8 -t UTF-16 >unicode.exc
for command in "import unicode.exc -o unicode.csv" "drill unicode.exc -o from-unicode.exc"; do
  read -r -a arguments <<<"$command"
  expect 0 "349 holes" -- "${arguments[@]}"
done
expect 0 "" -- map unicode.exc -o unicode.svg
[ "$(grep -c 'h0$' unicode.svg)" = 349 ] || fail "the map of a UTF-16 program does not show its 349 holes"
expect 0 "" -- stats unicode.exc
grep -q "unicode.exc: 349 holes" stdout.txt || fail "stats of a UTF-16 program: $(cat stdout.txt)"

# Reading stops at the driver's hole limit, whatever the source: hole
# 200001 is the error, and an endless input is read no further.
yes 1,2,0.8 | "${tarvolk[@]}" drill - -o endless.exc >/dev/null 2>stderr.txt
code=${PIPESTATUS[1]}
[ "$code" -eq 1 ] || fail "an endless list exited $code, not 1: $(cat stderr.txt)"
grep -qF "<stdin>:200001: more than 200000 holes, the most a job can drill" stderr.txt ||
  fail "an endless list did not stop at the hole limit: $(cat stderr.txt)"
[ ! -e endless.exc ] || fail "a program was written for an endless list"
# And an endless drill file, to import and to drill.
for command in "import - -o endless.csv" "drill - -o endless.exc"; do
  read -r -a arguments <<<"$command"
  (printf 'M48\nMETRIC\nT1C0.8\n%%\nT1\n' && yes X1.0Y2.0) | "${tarvolk[@]}" "${arguments[@]}" >/dev/null 2>stderr.txt
  code=${PIPESTATUS[1]}
  [ "$code" -eq 1 ] && grep -qF "<stdin>:200006: 'X1.0Y2.0': more than 200000 holes, the most a job can drill" stderr.txt ||
    fail "an endless drill file to $command exited $code: $(cat stderr.txt)"
done
[ ! -e endless.csv ] && [ ! -e endless.exc ] || fail "an output was written for an endless drill file"
# An endless program without holes stops at the size no drill file
# reaches, not at the machine's memory.
for command in "map - -o endless.svg" "stats -" "import - -o endless.csv"; do
  read -r -a arguments <<<"$command"
  (printf 'M48\nMETRIC\nT1C0.8\n%%\nT1\n' && yes G04) | "${tarvolk[@]}" "${arguments[@]}" >/dev/null 2>stderr.txt
  code=${PIPESTATUS[1]}
  [ "$code" -eq 1 ] && grep -qF "<stdin>: the text goes on past 64 MiB without its end" stderr.txt ||
    fail "an endless program to $command exited $code: $(cat stderr.txt)"
done
[ ! -e endless.svg ] && [ ! -e endless.csv ] || fail "an output was written for an endless program"
# One file named twice would drill each hole twice over itself.
expect 1 "semicolons.csv is named twice (as ./semicolons.csv): its holes would be drilled twice" -- \
  drill semicolons.csv ./semicolons.csv -o twice.exc
[ ! -e twice.exc ] || fail "a program was written for a file named twice"
# A copy of a hole under another name is drilled as asked, and said.
printf '1.5,2.5,0.8\n3,4,0.8\n' >copy.csv
expect 0 "warning: 1 hole falls on a hole of the same tool, to be drilled again there: the first at copy.csv:1, on semicolons.csv:2" -- \
  drill semicolons.csv copy.csv -o twice.exc
if [ "$target" = linux ]; then
  mkfifo fifo.csv
  (while :; do echo "3,4,1.0"; done >fifo.csv) 2>/dev/null &
  writer=$!
  expect 1 "fifo.csv:200001: more than 200000 holes, the most a job can drill" -- drill fifo.csv -o fifo.exc
  kill "$writer" 2>/dev/null
  wait "$writer" 2>/dev/null
  expect 1 "/dev/zero:1: the text goes on past 64 MiB; a hole list is far shorter" -- drill /dev/zero -o zero.exc
  expect 1 "/dev/zero: the text goes on past 1 MiB; a profile is far shorter" -- drill "$board" -o zero.exc --config /dev/zero
fi

# Each diameter is fitted as read, rounded once where its tool is chosen.
cases=("0.3048|--exact-tools|T30C0.30" "3.7547|--exact-tools|T375C3.75" "3.175|--exact-tools|T318C3.18"
  "0.2251|--fit nearest|T25C0.25" "0.225|--fit nearest|T20C0.20" "0.8004|--fit up|T85C0.85")
for entry in "${cases[@]}"; do
  IFS='|' read -r diameter option tool <<<"$entry"
  printf '1,2,%s\n' "$diameter" >fit.csv
  read -r -a options <<<"$option"
  expect 0 "1 hole, 1 tool" -- drill fit.csv -o fit.exc "${options[@]}"
  program fit.exc | grep -qx "$tool" || fail "$diameter with $option: $(program fit.exc | grep '^T[0-9]*C')"
done

# The machine's rack: fitting takes only its drills, the program its numbers.
expect 0 "" -- tools --rack "$rack"
grep -q "rack.txt: 6 drills" stdout.txt && grep -q "T6         3.20 mm  line 11" stdout.txt ||
  fail "tools --rack: $(cat stdout.txt)"
expect 0 "0.33 mm drilled with T1 (0.30 mm)" -- drill "$board" -o rack.exc --rack "$rack" --map rack.svg
[ "$(program rack.exc | grep -c '^T[0-9]*C')" = 6 ] || fail "the rack's program: $(program rack.exc | head -12)"
program rack.exc | grep -qx 'T6C3.20' || fail "the rack's numbers are not the program's: $(program rack.exc | head -12)"
grep -q 'data-tool="T6"' rack.svg || fail "the map does not show the rack's T6"
printf 'T1 0.30\nT2 0.40\nT3 0.80\n' >small.txt
echo "old program" >small.exc
expect 1 "the rack small.txt lacks drills for 3 diameters (--fit nearest, within 0.1 mm):" -- \
  drill "$board" -o small.exc --rack small.txt
grep -qF "  3.20 mm: 4 holes, the first at $board:4; the nearest is T3 (0.80 mm)" stderr.txt ||
  fail "the rack's message does not name 3.20 mm: $(cat stderr.txt)"
[ "$(cat small.exc)" = "old program" ] || fail "a refused job changed the old program"
printf 'T1 0.30\nT1 0.40\n' >twice.txt
expect 1 "twice.txt:2: T1 is listed twice (first on line 1)" -- drill "$board" -o x.exc --rack twice.txt
# The rack's inch drill drills its own size: the hole and the drill are
# compared as read, whatever unit either was written in (the drill's record
# keeps 3.200 mm, the hole is 3.2004 mm).
printf 'x,y,diameter\n0.5,0.5,0.126\n1,0.5,0.126\n' >mounting.csv
printf 'x,y,diameter\n10,10,3.2004\n' >mounting-mm.csv
for run in "mounting.csv --inch --fit up|0.126" "mounting.csv --inch --fit up --fit-tolerance 0|0.126" \
  "mounting-mm.csv --fit up --fit-tolerance 0|3.2004"; do
  read -r -a arguments <<<"${run%%|*}"
  expect 0 "hole" -- drill "${arguments[@]}" -o mounting.exc --rack "$rack"
  ! grep -q "mm drilled with T6" stderr.txt || fail "${run%%|*}: the inch drill was taken for another size: $(cat stderr.txt)"
  program mounting.exc | grep -qx 'T6C3.20' || fail "${run%%|*}: T6 does not drill ${run#*|}: $(program mounting.exc | head)"
done
printf 'x,y,diameter\n10,10,3.2005\n' >past-t6.csv
expect 1 "3.2005 mm: 1 hole, the first at past-t6.csv:2; no drill is as large, the largest is T6 (3.20 mm)" -- \
  drill past-t6.csv -o x.exc --rack "$rack" --fit up
expect 1 "twice.txt:2: T1 is listed twice (first on line 1)" -- tools --rack twice.txt
expect 1 "--exact-tools excludes --rack" -- drill "$board" -o x.exc --rack "$rack" --exact-tools
expect 1 "missing.txt: cannot open" -- drill "$board" -o x.exc --rack missing.txt
# An inch drill file's header copied as a rack reads as drills no machine has.
printf 'T1C0.035\nT2C0.040\nT3C0.126\n' >inch-header.txt
for run in "tools --rack inch-header.txt" "drill inches.csv --inch -o x.exc --rack inch-header.txt"; do
  read -r -a arguments <<<"$run"
  "${tarvolk[@]}" "${arguments[@]}" >stdout.txt 2>stderr.txt
  grep -qF "warning: inch-header.txt: every drill is smaller than the driver's smallest tool" stderr.txt &&
    grep -qF "write 'in' after each (T1 0.035 in, line 1)" stderr.txt || fail "$run: no word of inches: $(cat stderr.txt)"
done
expect 0 "" -- tools --rack "$rack"
! grep -q "smaller than the driver's smallest tool" stderr.txt || fail "a rack of drills was taken for inches"

# Panels: the board repeated, the whole panel ordered, the map showing it.
expect 0 "panel 3x2 of 349 holes = 2094 holes, 7 tools" -- drill "$board" -o panel.exc --panel 3x2 \
  --panel-pitch 105,85 --map panel.svg
[ "$(grep -c 'h0$' panel.svg)" = 2094 ] || fail "the panel's map does not show 2094 holes"
[ "$(grep -o 'class="panel-board"' panel.svg | wc -l)" = 6 ] || fail "the panel's map does not outline 6 boards"
# The pitch in the list's unit, or in the unit it names.
expect 0 "panel 2x1 of 3 holes = 6 holes" -- drill inches.csv -o panel.exc --inch --panel 2x1 --panel-pitch 4,0 \
  --order as-given
program panel.exc | grep -qx "X11430Y01270" || fail "a pitch of 4 in did not move the board by 101.6 mm"
expect 0 "panel 2x1 of 3 holes = 6 holes" -- drill inches.csv -o panel.exc --inch --panel 2x1 --panel-pitch 101.6mm,0 \
  --order as-given
program panel.exc | grep -qx "X11430Y01270" || fail "a pitch of 101.6mm did not move the board by 101.6 mm"
expect 0 "warning: the panel's boards overlap" -- drill "$board" -o panel.exc --panel 2x2 --panel-pitch 50,85
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "%d,%d,0.8\n", i % 100, int(i / 100) }' >big.csv
expect 1 "the panel of 4x4 boards has 320000 holes; the driver takes at most 200000" -- \
  drill big.csv -o big.exc --panel 4x4 --panel-pitch 200,200
expect 1 "--panel-pitch takes distances above 0 (0 only in a direction of one board), not '0,85'" -- \
  drill "$board" -o panel.exc --panel 3x2 --panel-pitch 0,85
expect 1 "--panel-pitch takes distances above 0 (0 only in a direction of one board), not '-105,85'" -- \
  drill "$board" -o panel.exc --panel 3x2 --panel-pitch=-105,85
expect 1 "on the panel's board 10,1 (column, row): the coordinate needs 6 digits" -- \
  drill "$board" -o panel.exc --panel 12x1 --panel-pitch 105,0
expect 1 "--panel requires --panel-pitch" -- drill "$board" -o panel.exc --panel 3x2

# Plated and non-plated holes: a board's two drill files, a size in both.
# Each keeps its tools, the non-plated after the plated; the plating is the
# file's word (its attributes), else its name's.
printf 'M48\n; #@! TF.FileFunction,Plated,1,2,PTH\nMETRIC\nT1C1.000\n%%\nT1\nX10.0Y10.0\nM30\n' >cad-PTH.drl
printf 'M48\n; #@! TF.FileFunction,NonPlated,1,2,NPTH\nMETRIC\nT1C1.000\nT2C3.200\n%%\nT1\nX20.0Y10.0\nT2\nX4.0Y4.0\nM30\n' >cad-NPTH.drl
expect 0 "non-plated: T1100 (1.00 mm) and T320 (3.20 mm), 2 holes, drilled after the 1 plated tool" -- \
  drill cad-PTH.drl cad-NPTH.drl -o plating.exc --map plating.svg
grep -q 'data-tool="T1100"' plating.svg || fail "the map does not show the non-plated 1.00 mm tool apart"
! grep -q "drilled with" stderr.txt || fail "tools kept apart for plating are reported as substitutes: $(cat stderr.txt)"
grep -qF "T100 (1.00 mm) drills the plated holes, T1100 (1.00 mm) the non-plated of its size" stderr.txt ||
  fail "the report does not say which tool is plated: $(cat stderr.txt)"
[ "$(program plating.exc | grep -x 'T[0-9]*' | tr '\n' ' ')" = "T100 T1100 T320 T0 " ] ||
  fail "the plated tool is not drilled first, apart: $(program plating.exc | grep '^T')"
program plating.exc | grep -qx 'T1100C1.00' || fail "the non-plated 1.00 mm tool is not defined"
# The attribute over the name; a hole list by its name; a list that says nothing goes with the plated.
sed 's/NonPlated,1,2,NPTH/Plated,1,2,PTH/' cad-NPTH.drl >named-NPTH.drl
expect 0 "3 holes, 2 tools" -- drill cad-PTH.drl named-NPTH.drl -o plating.exc
sed 's/NonPlated,1,2,NPTH/Other/' cad-NPTH.drl >by-name-NPTH.drl
expect 0 "non-plated: T1100 (1.00 mm) and T320 (3.20 mm)" -- drill cad-PTH.drl by-name-NPTH.drl -o plating.exc
printf '1,1,1.0\n' >pads.csv
printf '5,5,1.0\n' >mount-npth.csv
expect 0 "pads.csv does not say whether its holes are plated: taken as plated" -- \
  drill pads.csv mount-npth.csv -o plating.exc
grep -qF "non-plated: T1100 (1.00 mm), 1 hole, drilled after the 1 plated tool" stderr.txt ||
  fail "a hole list named NPTH was not drilled apart: $(cat stderr.txt)"
# --merge-plating, or the profile's merge-plating, drills them together; the printed profile reads back.
expect 0 "plated and non-plated holes drilled together (--merge-plating) with T100 (1.00 mm)" -- \
  drill cad-PTH.drl cad-NPTH.drl -o merged.exc --merge-plating
printf '[drill]\nmerge-plating = true\n' >merge.toml
expect 0 "2 tools" -- drill cad-PTH.drl cad-NPTH.drl -o profiled.exc --config merge.toml
cmp -s merged.exc profiled.exc || fail "the profile's merge-plating gives another program than --merge-plating"
expect 0 "" -- drill --merge-plating --print-config
tr -d '\r' <stdout.txt | grep -qx 'merge-plating=true' || fail "--print-config does not write merge-plating"
# A setting without the one it needs is refused before a profile is written
# that every later run would refuse.
expect 1 "--panel requires --panel-pitch" -- drill --print-config --panel 3x2
[ ! -s stdout.txt ] || fail "--print-config wrote a profile of --panel without its pitch: $(cat stdout.txt)"
# A rack: a spare of the size drills the non-plated holes; without one the job is refused, nothing written.
printf 'T4 1.00\nT6 3.20\nT7 1.00\n' >spared.txt
expect 0 "T4 (1.00 mm) drills the plated holes, T7 (1.00 mm) the non-plated of its size" -- \
  drill cad-PTH.drl cad-NPTH.drl -o spared.exc --rack spared.txt
grep -qF "spared.txt:3: T7 is the size of T4" stderr.txt && fail "the spare in use is called idle: $(cat stderr.txt)"
printf 'T4 1.00\nT6 3.20\n' >single.txt
expect 1 "  T4 (1.00 mm): 1 plated and 1 non-plated hole, the first at cad-NPTH.drl:8" -- \
  drill cad-PTH.drl cad-NPTH.drl -o single.exc --rack single.txt
grep -qF "(load a second drill of the size and list it in single.txt, where it is a spare of the first; or --merge-plating drills them together)" stderr.txt ||
  fail "the refusal does not say what to do: $(cat stderr.txt)"
[ ! -e single.exc ] || fail "a program was written for a job refused"
expect 0 "3 holes, 2 tools" -- drill cad-PTH.drl cad-NPTH.drl -o single.exc --rack single.txt --merge-plating
# Without a spare, the nearest other drill the fit allows drills the non-plated holes; one past it is named.
printf '10,10,3.2\n20,10,1.0\n' >q-pth.csv
printf '40,40,3.2\n' >q-npth.csv
for run in "T16 3.2|T6 0.126in|T6 (3.2004 mm)" "T3 3.20|T7 3.15|T7 (3.15 mm)"; do
  IFS='|' read -r first near said <<<"$run"
  printf '%s\n%s\nT4 1.0\n' "$first" "$near" >near.txt
  expect 0 "drills the plated holes, $said the non-plated: the rack lists no spare of the size" -- \
    drill q-pth.csv q-npth.csv --rack near.txt -o near.exc
  program near.exc | grep -qx "${near%% *}" || fail "$run: ${near%% *} drills no holes: $(program near.exc)"
done
printf 'T3 3.20\nT7 3.0\nT4 1.0\n' >far.txt
expect 1 "the nearest other drill, T7 (3.00 mm), is 0.20 mm off, which --fit nearest within 0.1 mm does not allow" -- \
  drill q-pth.csv q-npth.csv --rack far.txt -o far.exc
if [ "$target" = windows ]; then # a folder named as Windows names it is no part of the name
  mkdir -p npth
  cp pads.csv npth/pads.csv
  expect 0 "pads.csv does not say whether its holes are plated" -- drill 'npth\pads.csv' mount-npth.csv -o plating.exc
fi

# Every program is read back before it is written, in every coding and
# style, with repeat rows and on a panel.
for settings in "" "--output-code eia" "--even-parity on --new-line-code cr-lf" "--excellon-format standard" \
  "--repeat-r-codes enabled --trailing-zeroes included" "--panel 2x1 --panel-pitch 105,0"; do
  holes=349
  case $settings in --panel*) holes=698 ;; esac
  # shellcheck disable=SC2086 # the settings are words
  expect 0 "read back: $holes holes, as the job" -- drill "$board" -o readback.exc $settings
done

[ "$failures" -eq 0 ] && echo "drill inputs: all cases pass"
[ "$failures" -eq 0 ]
