#!/usr/bin/env bash
# Bad input to the tarvolk command, as a careless user or an attacker gives
# it: each case gets its exit code and its message, and no program is written.
#   hostile-input.sh SOURCE_DIR WORK_DIR linux|linux-sanitized|windows COMMAND...
set -uo pipefail
source_dir=$1
work=$2
target=$3
shift 3
tarvolk=("$@")
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

# Diameters and tools.
printf '1,1,50\n' >wide.csv
echo "old program" >wide.exc
expect 1 "wide.csv:1: a 50.00 mm hole has no tool within 0.1 mm: the nearest is T900 (9.00 mm)" -- drill wide.csv -o wide.exc
[ "$(cat wide.exc)" = "old program" ] || fail "a refused job changed the old program"
expect 0 "50.00 mm drilled with T900 (9.00 mm)" -- drill wide.csv -o wide.exc --fit-tolerance 41
printf '1,1,2147483.648\n' >huge.csv
expect 1 "huge.csv:1: the diameter is beyond the driver's largest, 2147483.647 mm" -- drill huge.csv -o x.exc --exact-tools
printf '1,1,1e-9\n' >tiny.csv
expect 1 "tiny.csv:1: the diameter is less than 0.001 mm" -- drill tiny.csv -o x.exc --exact-tools
printf '1,1,0.21\n' >up.csv
expect 0 "0.21 mm drilled with T25 (0.25 mm)" -- drill up.csv -o up.exc --fit up
awk 'BEGIN { for (i = 0; i < 10000; i++) printf "%d,%d,%.5f\n", i % 100, int(i / 100), 0.2 + i * 0.00088 }' >many.csv
expect 0 "diameters drilled with tools of another size, the farthest 0.05 mm off" -- drill many.csv -o many.exc
# The cost report's four lines and the read-back apart.
notes=$(grep -c -v -E '^tarvolk: (order |written |as-given |machine time |read back: )' stderr.txt)
[ "$notes" -le 3 ] || fail "10000 diameters gave $notes lines of notes"

# No holes.
: >empty.csv
expect 1 "empty.csv: no holes: the file is empty" -- drill empty.csv -o x.exc
# A name is the user's, not the terminal's: its control bytes are shown escaped in every message and report.
if [ "${target#linux}" != "$target" ]; then
  escape=$'\e[2J\e]0;owned\a'
  expect 1 "\\x1B[2J\\x1B]0;owned\\x07.csv: cannot open" -- drill "$escape.csv" -o x.exc
  grep -q $'\e' stderr.txt && fail "an escape sequence in a name reached the terminal: $(cat -v stderr.txt)"
fi
printf 'x,y,diameter\n' >header.csv
expect 1 "header.csv: no holes: only a header" -- drill header.csv -o x.exc
mkdir folder.csv
expect 1 "folder.csv: cannot read: Is a directory" -- drill folder.csv -o x.exc
printf 'nan,1,0.3\n' >nan.csv
expect 1 "nan.csv:1: not a number: 'nan,1,0.3'" -- drill nan.csv -o x.exc
printf 'x\0y,1,0.3\n' >control.csv
expect 1 "control.csv:1: not a number: 'x\\x00y,1,0.3'" -- drill control.csv -o x.exc
[ ! -e x.exc ] || fail "a program was written for a job without holes"

# Import and map of the same bad files.
header='M48\nMETRIC,LZ,000.00\nT1C0.80\n%%\n'
printf "${header}T1\nX00100Y00100\nR999999999X00001\nM30\n" >repeat.drl
expect 1 "repeat.drl:7: 'R999999999X00001': a repeat count must be from 1 to 200000, not 999999999" -- import repeat.drl -o x.csv
expect 1 "a repeat count must be from 1 to 200000, not 999999999" -- map repeat.drl -o x.svg
printf "${header}T1\nR5X00100\nM30\n" >early.drl
expect 1 "early.drl:6: 'R5X00100': a repeat code before any hole" -- import early.drl -o x.csv
expect 1 "a repeat code before any hole" -- map early.drl -o x.svg
printf "${header}T2\nX00100Y00100\nM30\n" >undefined.drl
expect 1 "undefined.drl:6: tool T2 has no diameter in the file" -- import undefined.drl -o x.csv
expect 0 "warning: undefined.drl: T2 drill holes but have no diameter in the file: drawn as unknown" -- \
  map undefined.drl -o undefined.svg
grep -q "diameter unknown" undefined.svg || fail "an undefined tool's diameter was invented"
printf "${header}T1\nX00100Y00100\n" >noend.drl
expect 0 "warning: noend.drl has no end code (M30): it may be cut off" -- import noend.drl -o noend.csv
expect 1 "noend.drl: the program has no end code (M30): it is cut off" -- map noend.drl -o x.svg
printf 'M48\nMETRIC,LZ,000.00\nT1C0.80\n' >cut.drl
expect 1 "cut.drl: the program ends inside its header: it is cut off" -- map cut.drl -o x.svg
# Another writer's file: stats reads it as import does; map refuses it, where
# read as our program its digits would be drawn at another scale.
printf 'M48\n;FILE_FORMAT=3:3\nMETRIC,LZ\nT1C0.8\n%%\nT1\nX010000Y005000\nM30\n' >other.drl
expect 0 "" -- import other.drl -o other.csv
grep -qx "10.0000,5.0000,0.8000" other.csv || fail "other.drl imported as: $(cat other.csv)"
# map and stats read it as import does, and say which dialect they assumed.
expect 0 "other.drl: read as another writer's file: line 2 ';FILE_FORMAT=3:3' is not in this driver's dialect" -- \
  stats other.drl
grep -q "^other.drl: 1 hole, 1 tool" stdout.txt || fail "stats of another writer's file: $(cat stdout.txt)"
expect 0 "other.drl: read as another writer's file" -- map other.drl -o other.svg
grep -q '>from (9.60, 4.60) to (10.40, 5.40) mm<' other.svg || fail "another writer's file was drawn at another scale"
printf '%%\n' >percent.drl
expect 1 "percent.drl: no holes: the file drills none" -- import percent.drl -o x.csv
expect 1 "percent.drl: the program drills no holes" -- map percent.drl -o x.svg

# The map and stats find the coding, and the map draws tools without
# definitions as unknown.
board="$source_dir/examples/board.csv"
expect 0 "" -- drill "$board" -o eia.exc --output-code eia
expect 0 "read as with --output-code eia" -- map eia.exc -o eia.svg
[ "$(grep -c 'h0$' eia.svg)" = 349 ] || fail "the EIA program's map does not show 349 holes"
expect 0 "" -- drill "$board" -o parity.exc --even-parity on
expect 0 "read as with --even-parity on" -- map parity.exc -o parity.svg
# stats reads them as map does, not as text of another writer.
for program in eia.exc parity.exc; do
  expect 0 "$program: the bytes are in another coding than the parameters say" -- stats "$program"
  grep -qF "$program: 349 holes, 7 tools" stdout.txt || fail "stats $program: $(cat stdout.txt)"
done
expect 0 "" -- drill "$board" -o standard.exc --excellon-format 0
expect 0 "" -- map standard.exc -o standard.svg --excellon-format 0
grep -q "diameter unknown" standard.svg || fail "a program without tool definitions shows invented diameters"
grep -q "0.50 mm" standard.svg && fail "a program without tool definitions shows 0.50 mm"

if [ "$target" = linux ]; then
  # Memory running out is said as such, with exit 1 (not 3, "no library"):
  # a line of 60 MB, short of where reading stops (64 MiB), in 40 MB.
  (ulimit -v 40000 && yes 1 | tr -d '\n' | head -c 60000000 |
    "${tarvolk[@]}" drill - -o large.exc >/dev/null 2>stderr.txt)
  code=$?
  [ "$code" -eq 1 ] || fail "out of memory exited $code, not 1: $(cat stderr.txt)"
  grep -qF "out of memory" stderr.txt || fail "out of memory was not said: $(cat stderr.txt)"
  # A comment of 20 million short words (its words of plating are looked for) costs no more than its text.
  {
    printf 'M48\nMETRIC\n;'
    yes a | head -n 20000000 | tr '\n' ' '
    printf '\nT1C1.0\n%%\nT1\nX1.0Y1.0\nM30\n'
  } >words.drl
  (ulimit -v 300000 && exec "${tarvolk[@]}" drill words.drl -o words.exc >/dev/null 2>stderr.txt) ||
    fail "a long comment of short words did not drill in 300 MB: $(cat stderr.txt)"
  # Drill text that never ends its line stops at 64 MiB with that said,
  # from a file or a pipe, within about twice what it read: the text is not
  # copied into twice its room, nor a tape's bytes kept beside their text.
  { printf 'M48\nMETRIC\n;'; yes X | tr -d '\n' | head -c 70000000; } >endless.drl
  for source in file pipe; do
    if [ "$source" = file ]; then
      (ulimit -v 250000 && exec "${tarvolk[@]}" import endless.drl -o endless.csv >/dev/null 2>stderr.txt)
    else
      (ulimit -v 250000 && exec "${tarvolk[@]}" import - -o endless.csv <endless.drl >/dev/null 2>stderr.txt)
    fi
    grep -qF "goes on past 64 MiB" stderr.txt ||
      fail "an endless line of drill text from a $source did not stop at 64 MiB in 250 MB: $(cat stderr.txt)"
  done
  rm -f endless.drl
fi
[ "$failures" -eq 0 ] && echo "hostile input: all cases pass"
[ "$failures" -eq 0 ]
