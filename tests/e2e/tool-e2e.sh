#!/usr/bin/env bash
# The tarvolk command end to end, as a person uses it.
#   tool-e2e.sh SOURCE_DIR WORK_DIR COMMAND...
# COMMAND is the tarvolk program, possibly behind an emulator.
set -uo pipefail
source_dir=$1
work=$2
shift 2
tarvolk=("$@")
board="$source_dir/examples/board.csv"
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

# Every style and coding of the example board; each program must read back
# (the map reads it) with all 349 holes.
codings=("lf:--new-line-code lf" "crlf:--new-line-code cr-lf" "parity:--new-line-code cr-lf --even-parity on"
  "eia:--output-code eia --blank-tape-length 20")
for style in 0 1 2 3; do
  for entry in "${codings[@]}"; do
    name=${entry%%:*}
    read -r -a options <<<"${entry#*:}"
    out="board-s$style-$name.exc"
    expect 0 "349 holes, 7 tools" -- drill "$board" -o "$out" --map "${out%.exc}.svg" --repeat-r-codes enabled \
      --excellon-format "$style" "${options[@]}"
    [ -s "$out" ] || fail "$out was not written"
    holes=$(grep -c 'h0$' "${out%.exc}.svg" 2>/dev/null || true)
    [ "$holes" = 349 ] || fail "${out%.exc}.svg shows $holes holes, not 349"
  done
done
grep -q $'^R19X00254\r$' board-s1-crlf.exc || fail "the DIP row is not an R line"
grep -qx 'M47     T35        6    0.35 mm' board-s2-lf.exc || fail "the statistics do not list the test points"
grep -q "0.33 mm drilled with T35 (0.35 mm)" stderr.txt || fail "the substitution was not reported"

# The example's program, as committed beside it.
expect 0 "349 holes, 7 tools" -- drill "$board" -o example.exc --repeat-r-codes enabled --new-line-code lf
cmp -s example.exc "$source_dir/examples/board.exc" || fail "the example board no longer gives examples/board.exc"

# The job's cost: the report after drilling agrees with `stats` of the
# program written, travel and time by the same machine model, and `stats`
# reads another writer's file too.
for machine in "--rapid-speed 100" "--acceleration 800,500 --tool-change-at 0,300 --park 10,10 --hit-time 0.2"; do
  read -r -a settings <<<"$machine"
  for order in by-tool shortest; do
    expect 0 "tarvolk: as-given" -- drill "$board" -o cost.exc --order "$order" "${settings[@]}"
    # (the fields after the tool changes; Windows ends its lines with CR-LF)
    written=$(awk '{ sub(/\r$/, "") } $2 == "written" { for (i = 4; i <= NF; ++i) printf "%s ", $i }' stderr.txt)
    expect 0 "" -- stats cost.exc "${settings[@]}"
    grep -q "^cost.exc: 349 holes, 7 tools" stdout.txt || fail "stats: $(cat stdout.txt)"
    [ -n "$written" ] &&
      [ "$(awk '{ sub(/\r$/, "") } $1 == "as-given" { for (i = 3; i <= NF; ++i) printf "%s ", $i }' stdout.txt)" = "$written" ] ||
      fail "stats ($machine) gives another cost than the report after drilling ($written): $(cat stdout.txt)"
  done
done
grep -q "^machine time at 250 mm/s rapids, 800,500 mm/s^2 (each axis, both at once), 0.2 s a hit, 30 s a tool change at 0,300, park at 10,10.\?$" stdout.txt ||
  fail "stats does not name the machine's settings: $(cat stdout.txt)"
expect 1 "--tool-change-time: takes a number of 0 or more, not 'soon'" -- stats cost.exc --tool-change-time soon
expect 1 "--acceleration: takes a number greater than 0, or two (X,Y), not '0'" -- drill "$board" -o bad.exc --acceleration 0
expect 1 "--park: takes a position X,Y in millimetres, not '10'" -- stats cost.exc --park 10
expect 1 "--metric: takes time or distance, not 'fast'" -- drill "$board" -o bad.exc --metric fast
# Every number option reads numbers one way: an exponent (2.5e2) is the
# number its decimals are, for the machine's settings as for the others.
for pair in "--rapid-speed 2.5e2|--rapid-speed 250" "--acceleration 1e3,5E2|--acceleration 1000,500" \
  "--hit-time 2e-1 --tool-change-time 1.2e1|--hit-time 0.2 --tool-change-time 12" \
  "--park 1e1,-1e1 --tool-change-at 0,3e2|--park 10,-10 --tool-change-at 0,300"; do
  read -r -a spelled <<<"${pair%%|*}"
  read -r -a decimal <<<"${pair#*|}"
  expect 0 "" -- stats cost.exc "${spelled[@]}"
  mv stdout.txt spelled.txt
  expect 0 "" -- stats cost.exc "${decimal[@]}"
  cmp -s spelled.txt stdout.txt || fail "stats ${pair%%|*} is not stats ${pair#*|}: $(cat spelled.txt)"
done
for pair in "--fit-tolerance 1.5e-1 --panel 2x1 --panel-pitch 1.05e2,0|--fit-tolerance 0.15 --panel 2x1 --panel-pitch 105,0" \
  "--resolution 1e-2 --optimise-seconds 5e0|--resolution 0.01 --optimise-seconds 5"; do
  read -r -a spelled <<<"${pair%%|*}"
  read -r -a decimal <<<"${pair#*|}"
  expect 0 "" -- drill "$board" -o spelled.exc --order by-tool "${spelled[@]}"
  expect 0 "" -- drill "$board" -o decimal.exc --order by-tool "${decimal[@]}"
  cmp -s spelled.exc decimal.exc || fail "drill ${pair%%|*} gives another program than ${pair#*|}"
done
[ ! -e bad.exc ] || fail "a program was written for a bad machine setting"
# Minimising travel, the written travel is the shorter; minimising time, the time is no longer.
expect 0 "tarvolk: written" -- drill "$board" -o by-distance.exc --metric distance
by_distance=$(awk '$2 == "written" { print $4 }' stderr.txt)
expect 0 "tarvolk: written" -- drill "$board" -o by-time.exc
by_time=$(awk '$2 == "written" { print $4 }' stderr.txt)
awk -v d="$by_distance" -v t="$by_time" 'BEGIN { exit !(d + 0 < t + 0) }' ||
  fail "minimising travel gave $by_distance mm, minimising time $by_time mm"
expect 0 "read as another writer's file: line 2 'INCH,TZ' is not in this driver's dialect" -- \
  stats "$source_dir/tests/import/inch-2-4-tz.drl"
grep -q "8 holes, 2 tools" stdout.txt || fail "stats of an imported file: $(cat stdout.txt)"
# Every command that reads drill files takes the options its messages name.
dialects="$source_dir/tests/import/dialects"
expect 0 "(--zeros and --format override)" -- stats "$dialects/no-units-whole-numbers.drl"
expect 0 "read in inches (--units mm or --units inch says otherwise)" -- map "$dialects/no-units-whole-numbers.drl" \
  -o units.svg
for command in "stats" "map -o units.svg" "import -o units.csv" "drill -o units.exc"; do
  read -r -a run <<<"$command"
  expect 0 "read as LZ (trailing zeros left out), format 3:3 metric, as --zeros says" -- "${run[@]}" \
    "$dialects/no-units-whole-numbers.drl" --zeros lz --format 3:3 --units mm
  grep -q "names no units" stderr.txt && fail "$command: --units mm taken, yet the units are said to be assumed"
done
grep -qx "105.0000,200.0000,0.8000" units.csv || fail "import --zeros lz --format 3:3 --units mm: $(cat units.csv)"
# import reads a profile's drill-file settings as drill does, its own section over the top level.
printf 'units = "mm"\nformat = "3:3"\nzeros = "tz"\n[import]\nzeros = "lz"\n' >import.toml
TARVOLK_PROFILE=import.toml expect 0 "format 3:3 metric, as --zeros says" -- import \
  "$dialects/no-units-whole-numbers.drl" -o units.csv
grep -qx "105.0000,200.0000,0.8000" units.csv || fail "import with \$TARVOLK_PROFILE: $(cat units.csv)"
expect 0 "format 3:3 metric, as --zeros says" -- import "$dialects/no-units-whole-numbers.drl" -o units.csv \
  --config import.toml
grep -qx "105.0000,200.0000,0.8000" units.csv || fail "import --config: $(cat units.csv)"
expect 1 "--units: takes mm or inch, not 'cm'" -- stats "$dialects/no-units-whole-numbers.drl" --units cm
# The constructs of other writers' files, each read (tests/tarvolk/excellon/DrillDialectsTest.cpp shows their holes).
for file in "$dialects"/*.drl; do
  case $file in
  *routes-only*)
    expect 0 "" -- stats "$file"
    grep -q "1 slot or route, not in the times above: line 8" stdout.txt || fail "stats of routes: $(cat stdout.txt)"
    ;;
  *) expect 0 "" -- import "$file" -o dialect.csv --slots skip ;;
  esac
done
expect 0 "the hole counts they give agree" -- stats "$dialects/tools-in-comment-order.drl"

# Standard output, grouping by tool, exact tools.
"${tarvolk[@]}" drill "$board" -o - --excellon-format 1 --new-line-code lf --repeat-r-codes 1 >stdout.exc 2>/dev/null
cmp -s stdout.exc board-s1-lf.exc || fail "-o - differs from the file"
expect 0 "349 holes, 7 tools" -- drill "$board" -o bytool.exc --order by-tool --excellon-format 1 --new-line-code lf
[ "$(grep -c '^T[1-9]' bytool.exc)" = 14 ] || fail "grouped by tool, each tool should change once (7 definitions, 7 changes)"
# The default order: tools ascending, each once, and the same program every run.
expect 0 "349 holes, 7 tools" -- drill "$board" -o shortest.exc --excellon-format 1 --new-line-code lf
[ "$(grep '^T[1-9]' shortest.exc | tail -n 7 | tr -d '\n')" = "T30T35T40T80T100T120T320" ] ||
  fail "the shortest order should drill each tool once, smallest first: $(grep '^T[1-9]' shortest.exc | tr '\n' ' ')"
expect 0 "349 holes, 7 tools" -- drill "$board" -o again.exc --excellon-format 1 --new-line-code lf
cmp -s shortest.exc again.exc || fail "the shortest order differs between two runs"
expect 0 "349 holes, 7 tools" -- drill "$board" -o exact.exc --exact-tools --set "Excellon >Format=Extended"
grep -q $'^T33C0.33\r$' exact.exc || fail "exact tools should define T33C0.33"
expect 0 "" -- params --number-of-digits 7 --set "new line code=LF"
grep -q '\[N\]umber of Digits  *7[^0-9]*$' stdout.txt || fail "params does not show the stored value"
grep -q '\-\-repeat-r-codes  0 \[D\]isabled | 1 \[E\]nabled' stdout.txt || fail "params does not list the choices"
expect 0 "" -- tools
grep -q 'T900 (9.00 mm)' stdout.txt || grep -q 'T900 (9,00 mm)' stdout.txt || fail "tools does not list the library"

# Bad input.
printf 'x,y,diameter\n1,2,0.8\n3,4\n' >bad.csv
expect 1 "bad.csv:3: expected x, y, diameter (3 fields), found 2" -- drill bad.csv -o bad.exc
[ ! -e bad.exc ] || fail "a program was written for a bad hole list"
expect 1 "unknown option --frobnicate" -- drill "$board" -o x.exc --frobnicate 1

# Each subcommand takes its own options only, and a typo gets a suggestion;
# each refusal is said in one line, and nothing is written.
misplaced="comes after '--', so it is taken as an input file, not an option; put options before '--'"
refusals=(
  "unknown option --frobnicate for tarvolk import|import $board -o x.csv --frobnicate 1"
  "unknown option --map for tarvolk import: it is an option of drill|import $board -o x.csv --map y.svg"
  "unknown option --inch for tarvolk tools: it is an option of drill|tools --inch"
  "unknown option --order for tarvolk tools: it is an option of drill|tools --order by-tool"
  "unknown option --settings for tarvolk params; did you mean --set?|params --settings=3"
  "--set: takes LABEL=VALUE, not '3'|params --set=3"
  "did you mean --resolution?|drill $board -o x.exc --resolutoin 0.1"
  "did you mean --number-of-digits?|map x.exc --number-of-digit 5"
  "unknown command 'dril'; did you mean drill?|dril $board"
  "unexpected argument 'extra.csv' for tarvolk map|map x.exc extra.csv -o x.svg"
  "--order: takes shortest, as-given or by-tool, not 'sideways'|drill $board -o x.exc --order sideways"
  "--optimise-seconds: takes seconds above 0 (at most 3600), not '0'|drill $board -o x.exc --optimise-seconds 0"
  "--map-path requires --map|drill $board -o x.exc --map-path"
  # Checked as they are read, before any input is: so a profile's are named by their line.
  "--zeros: takes lz (leading zeros kept) or tz (trailing zeros kept), not 'q'|drill $board -o x.exc --zeros q"
  "--format: takes INTEGER:DECIMAL digits such as 2:4, from 1 to 18 digits in all, not '9:10'|import $board --format 9:10"
  "--slots: takes refuse, drill or skip, not 'maybe'|drill $board -o x.exc --slots maybe"
  # A unit no machine has (a typo of an exponent) put every hole at one point, or garbled the message.
  "--resolution: takes millimetres per unit from 0.000001 to 1000, not '1e-300'|drill $board -o x.exc --resolution 1e-300"
  "--resolution: takes millimetres per unit from 0.000001 to 1000, not '1e300'|map x.exc -o x.svg --resolution 1e300"
  "--slot-cusp: takes millimetres above 0, not '0'|import $board --slot-cusp 0"
  "--panel: takes COLUMNSxROWS|drill $board -o x.exc --panel 0x2 --panel-pitch 10,10"
  # After "--" every argument is an input: an option there is misplaced.
  "'--map' $misplaced|drill -o x.exc -- $board --map m.svg"
  "'-o' $misplaced|drill -- $board -o x.exc"
  "'--map' $misplaced|drill $board -o x.exc -- y.csv --map m.svg"
  "'--map=m.svg' $misplaced|drill -o x.exc -- --map=m.svg $board"
  "unexpected argument 'b.exc' for tarvolk map|map example.exc -o x.svg -- b.exc"
)
for entry in "${refusals[@]}"; do
  read -r -a arguments <<<"${entry#*|}"
  expect 1 "${entry%%|*}" -- "${arguments[@]}"
  [ "$(wc -l <stderr.txt)" -eq 1 ] || fail "tarvolk ${entry#*|} took more than a line: $(cat stderr.txt)"
done
# Said once: an option taken for the file leaves the file missing too, and
# the message points to the help once.
expect 1 "" -- drill -dash.csv
[ "$(tr -d '\r' <stderr.txt)" = "tarvolk: unknown option -dash.csv for tarvolk drill (tarvolk drill --help lists them)" ] ||
  fail "an unknown option before a missing file: $(cat stderr.txt)"
[ ! -e x.exc ] && [ ! -e x.csv ] && [ ! -e x.svg ] && [ ! -e m.svg ] || fail "a refused command wrote its output"
expect 0 "" -- --version
grep -q '^tarvolk [0-9]' stdout.txt || fail "--version does not print the version"
name=$(grep '^driver: ' stdout.txt | sed 's/^driver: //')
[ -n "$name" ] || fail "--version does not name the driver"
expect 3 "" -- --version --library ./no-such-library
grep -q '^driver: not loaded' stdout.txt || fail "--version without a library does not say so"
expect 0 "" -- drill --help
grep -q -- '--number-of-digits' stdout.txt || fail "drill --help does not list the driver's parameters"
grep -q -- '--allow-header-mismatch' stdout.txt || fail "drill --help does not list its own options"
expect 0 "" -- map --help
grep -q -- '--resolution' stdout.txt || fail "map --help does not list --resolution"
cp "$board" ./-board.csv
expect 0 "349 holes" -- drill -o dash.exc --new-line-code lf --repeat-r-codes enabled -- -board.csv
cmp -s dash.exc example.exc || fail "'--' should end the options"

# Standard output is checked for every command: one that cannot take the
# output (a device that is full, a descriptor open for reading only) gives
# exit 1 and the system's reason. Under Wine /dev/full gives no reason of
# its own.
case "${tarvolk[0]}" in
*wine-run) full_reason="" ;;
*) full_reason="No space left on device" ;;
esac
for command in "stats example.exc" "params" "tools" "--help" "drill --help" "--version" "drill --print-config" \
  "drill $board -o -" "import example.exc -o -"; do
  read -r -a arguments <<<"$command"
  "${tarvolk[@]}" "${arguments[@]}" 2>stderr.txt 1<example.exc
  code=$?
  [ "$code" -eq 1 ] && grep -qF "tarvolk: standard output: cannot write: Bad file descriptor" stderr.txt ||
    fail "tarvolk $command to a read-only standard output exited $code: $(cat stderr.txt)"
  if [ -w /dev/full ]; then
    "${tarvolk[@]}" "${arguments[@]}" >/dev/full 2>stderr.txt
    code=$?
    [ "$code" -eq 1 ] && grep -qF "tarvolk: standard output: cannot write: $full_reason" stderr.txt ||
      fail "tarvolk $command >/dev/full exited $code: $(cat stderr.txt)"
  fi
done

# A machine profile: --print-config writes the settings in force, and
# --config reads them back to the same settings and the same program; the
# command line wins over it; map and stats take what they have of it.
expect 0 "" -- drill --print-config --new-line-code lf --repeat-r-codes enabled --rapid-speed 100 --fit up
cp stdout.txt shop.toml
tr -d '\r' <shop.toml | grep -qx 'rapid-speed=100' && tr -d '\r' <shop.toml | grep -qx "new-line-code='LF'" ||
  fail "--print-config does not write the settings given: $(cat shop.toml)"
expect 0 "" -- drill --config shop.toml --print-config
cmp -s stdout.txt shop.toml || fail "a profile read back gives other settings: $(diff shop.toml stdout.txt)"
expect 0 "349 holes" -- drill "$board" -o optioned.exc --new-line-code lf --repeat-r-codes enabled --fit up \
  --rapid-speed 100 # the order minimises machine time, which the speed changes
expect 0 "at 100 mm/s rapids" -- drill "$board" -o profiled.exc --config shop.toml
cmp -s profiled.exc optioned.exc || fail "the profile gives another program than the same options"
expect 0 "" -- drill "$board" -o crlf.exc --config shop.toml --new-line-code cr-lf
grep -q $'\r$' crlf.exc || fail "the command line's --new-line-code did not win over the profile's"
expect 0 "" -- stats profiled.exc --config shop.toml
grep -q "at 100 mm/s rapids" stdout.txt || fail "stats did not take the profile's rapid speed: $(cat stdout.txt)"
TARVOLK_PROFILE=shop.toml expect 0 "drill map ->" -- map profiled.exc -o profiled.svg
TARVOLK_PROFILE=shop.toml expect 0 "at 100 mm/s rapids" -- drill "$board" -o env.exc
TARVOLK_PROFILE=shop.toml expect 0 "at 250 mm/s rapids" -- drill "$board" -o env.exc --config ""
# A profile as editors save it: with a byte order mark (Notepad), in
# UTF-16 ("Unicode"), with CR LF; each is read to the same program. (The
# К of the comment is the byte 0x1A in UTF-16, where a text-mode read on
# Windows ends.)
printf '\xef\xbb\xbf[drill]\r\nrapid-speed = 100\r\n' >marked.toml
printf '# Конфигурация станка\r\n[drill]\r\nrapid-speed = 100\r\n' | iconv -f UTF-8 -t UTF-16 >unicode.toml
for profile in marked.toml unicode.toml; do
  expect 0 "at 100 mm/s rapids" -- drill "$board" -o edited.exc --config "$profile"
done
# The README's worked example: a CAD program's two drill files, with the
# shop's profile and the rack it names beside it, from this folder.
expect 0 "369 holes, 6 tools" -- drill "$source_dir/examples/board-PTH.drl" "$source_dir/examples/board-NPTH.drl" \
  --config "$source_dir/examples/shop.toml" -o cad-board.exc --map cad-board.svg
grep -qF "0.65 mm drilled with T3 (0.80 mm)" stderr.txt || fail "the shop's rack was not used: $(cat stderr.txt)"
grep -qF "non-plated: T6 (3.20 mm), 4 holes, drilled after the 5 plated tools" stderr.txt ||
  fail "the report does not name the non-plated tool: $(cat stderr.txt)"
# ... and the program held to the CAD files it came from, the fit admitted or named.
cad=(-a "$source_dir/examples/board-PTH.drl" -a "$source_dir/examples/board-NPTH.drl" -b cad-board.exc)
"${tarvolk[@]}" compare "${cad[@]}" --diameter-tolerance 0.15 >stdout.txt 2>stderr.txt ||
  fail "the README's compare exited $?: $(cat stdout.txt stderr.txt)"
grep -qF "same: 349 holes and 2 slots on each side, within the tolerances" stdout.txt ||
  fail "the README's compare: $(head -3 stdout.txt)"
"${tarvolk[@]}" compare "${cad[@]}" >stdout.txt 2>stderr.txt
[ $? -eq 1 ] && grep -qF "6 resized" stdout.txt && grep -qF "2 resized" stdout.txt ||
  fail "the README's compare without the tolerance: $(head -3 stdout.txt)"
# A file a profile names is found beside the profile, from any folder.
mkdir -p shop
printf 'T1 0.30\nT2 0.40\nT3 0.80\nT4 1.00\nT5 1.20\nT6 3.20\n' >shop/six.txt
printf '[drill]\nrack = "six.txt"\n' >shop/mill.toml
expect 0 "0.33 mm drilled with T1 (0.30 mm)" -- drill "$board" -o racked.exc --config shop/mill.toml
TARVOLK_PROFILE="$(pwd)/shop/mill.toml" expect 0 "0.33 mm drilled with T1 (0.30 mm)" -- drill "$board" -o racked.exc
# --print-config names a file from the root, so the profile finds it wherever the profile is kept.
mkdir -p kept
expect 0 "" -- drill --rack shop/six.txt --print-config
cp stdout.txt kept/printed.toml
expect 0 "0.33 mm drilled with T1 (0.30 mm)" -- drill "$board" -o kept.exc --config kept/printed.toml
# A setting of the profile that an option of the command line excludes is left out, and said.
expect 0 "warning: shop/mill.toml:2: rack is left out: --exact-tools, given on the command line, excludes it" -- \
  drill "$board" -o exact.exc --config shop/mill.toml --exact-tools
# A profile is read as TOML says: the forms a person writes read to the
# same run as the options; a string's escapes are what TOML makes of them.
printf 'T1 0.30\nT2 0.40\nT3 0.80\nT4 1.00\nT5 1.20\nT6 3.20\n' >six.txt
toml_forms=(
  '[ drill ]  # a section with blanks\nrapid-speed = 1_00\n'
  'set = [\n  "Repeat (R) >Codes=Enabled",  # a multi-line array\n  "New Line Code=CR-LF",\n]\nrapid-speed = 100.0\n'
  'drill = { rapid-speed = 1e2, fit = "nearest" }\n'
  'drill.rapid-speed = 0x64\n[stats]\nrapid-speed = 7\n'
  "\"rapid-speed\" = +100 # a quoted key\nrack = 'six.txt'\n"
  'rapid-speed = 100\nrack = "s\\u0069x.txt"\nfit = "\\u006Eearest"\n'
)
for form in "${toml_forms[@]}"; do
  printf "$form" >form.toml
  expect 0 "at 100 mm/s rapids" -- drill "$board" -o form.exc --config form.toml
done
grep -qF "0.33 mm drilled with T1 (0.30 mm)" stderr.txt ||
  fail "the escapes of a string were not read as TOML says: $(cat stderr.txt)"
printf 'rack = "C:\\drills\\rack.txt"\n' >escape.toml
printf '[drill]\n\nfit = up\n' >bare.toml
printf '[[drill]]\nfit = "up"\n' >tables.toml
printf 'fit = """up"""\n' >multi.toml
printf 'rapid-speed = 100\nfit = "up" "down"\n' >after.toml
printf '[drill]\nfit = "up"\n[drill]\n' >section.toml
printf '[drill]\noptimise-seconds = +inf\n' >inf.toml
printf '[drill]\nrapid-speed = [1, 2, 3]\n' >three.toml
toml_refusals=(
  "tarvolk: inf.toml:2: --optimise-seconds: takes seconds above 0|inf.toml"
  "tarvolk: three.toml:2: rapid-speed takes X,Y: an array of two numbers|three.toml"
  "escape.toml:1: '\\d' is no escape of TOML: a '\\' in a string is written '\\\\', or the string in single quotes|escape.toml"
  "bare.toml:3: 'up' is not a value of TOML: a text is written in quotes (\"up\")|bare.toml"
  "tables.toml:1: [[...]] (an array of tables) has no meaning in a profile|tables.toml"
  "multi.toml:1: a multi-line string has no use in a profile: write the value on one line|multi.toml"
  "after.toml:2: '\"' after the value: a line holds one key = value, or a [section]|after.toml"
  "section.toml:3: the section [drill] is there twice (first on line 1)|section.toml"
)
for entry in "${toml_refusals[@]}"; do
  expect 1 "${entry%%|*}" -- drill "$board" -o x.exc --config "${entry#*|}"
done
# What --print-config writes reads back to the same run, whatever the
# names hold: a Windows path's '\' (in a basic string '\t' is a tab), quotes.
mkdir -p "shop's"
cp six.txt "shop's/six.txt"
quoted=("shop's/six.txt")
[[ "${tarvolk[*]}" == *.exe ]] && quoted+=("shop's\six.txt") || { cp six.txt 'say "six".txt' && quoted+=('say "six".txt'); }
for rack in "${quoted[@]}"; do
  expect 0 "" -- drill --rack "$rack" --print-config --rapid-speed 100
  cp stdout.txt quoted.toml
  expect 0 "" -- drill --config quoted.toml --print-config
  cmp -s stdout.txt quoted.toml || fail "the profile of --rack $rack reads back to others: $(diff quoted.toml stdout.txt)"
  expect 0 "0.33 mm drilled with T1 (0.30 mm)" -- drill "$board" -o quoted.exc --config quoted.toml
done
# A setting that needs another is checked as the command line's is, whichever
# source gives either (--panel, --config, $TARVOLK_PROFILE); an option left
# without a value (as --print-config writes it) is no setting.
printf '[drill]\npanel = "3x2"\n' >panel.toml
printf 'panel-pitch = "105,85"\npanel = ""\n' >pitch.toml
for run in "--panel requires --panel-pitch (panel.toml:2 sets panel)|--config panel.toml" \
  "--panel-pitch requires --panel (pitch.toml:1 sets panel-pitch)|--config pitch.toml" \
  "--panel requires --panel-pitch; see|--panel 3x2 --config \"\"" "--panel-pitch requires --panel; see|--panel-pitch 105,85"; do
  eval "arguments=(${run#*|})"
  expect 1 "${run%%|*}" -- drill "$board" -o unpaired.exc "${arguments[@]}"
done
TARVOLK_PROFILE=panel.toml expect 1 "--panel requires --panel-pitch (panel.toml:2 sets panel)" -- \
  drill "$board" -o unpaired.exc
[ ! -e unpaired.exc ] || fail "a panel without its pitch was drilled"
# A pitch is read once the list's unit is known: a profile's wrong one is
# named by its line all the same.
printf '[drill]\npanel = "3x2"\npanel-pitch = "105,abc"\n' >bad-pitch.toml
expect 1 "bad-pitch.toml:3: --panel-pitch takes DX,DY" -- drill "$board" -o unpaired.exc --config bad-pitch.toml
expect 0 "panel 3x2 of 349 holes = 2094 holes" -- drill "$board" -o paired.exc --config pitch.toml --panel 3x2
TARVOLK_PROFILE=panel.toml expect 0 "panel 3x2 of 349 holes = 2094 holes" -- drill "$board" -o paired.exc \
  --panel-pitch 105,85
# TOML's own form of X,Y, an array of two numbers, is taken as the command line's X,Y.
printf 'rapid-speed = [250, 200]\nacceleration = [2e3, 1500]\npark = [10, 10]\ntool-change-at = [0, -5]\n' >pairs.toml
printf '[drill]\npanel-pitch = [105, 85]\n' >>pairs.toml
expect 0 "" -- drill --config pairs.toml --print-config --panel 3x2
for pair in "rapid-speed='250,200'" "acceleration='2e3,1500'" "park='10,10'" "tool-change-at='0,-5'" \
  "panel-pitch='105,85'"; do
  tr -d "\r" <stdout.txt | grep -qxF "$pair" || fail "an array of two in a profile is not taken as X,Y ($pair): $(cat stdout.txt)"
done
# tools shows the rack a profile names, of its top level or of [drill].
for profile in shop/mill.toml "$source_dir/examples/shop.toml"; do
  expect 0 "" -- tools --config "$profile"
  grep -q "^Rack .*\.txt: 6 drills" stdout.txt || fail "tools --config $profile did not show its rack: $(cat stdout.txt)"
done
TARVOLK_PROFILE=shop/mill.toml expect 0 "" -- tools
grep -q "^Rack .*six\.txt: 6 drills" stdout.txt || fail "tools with \$TARVOLK_PROFILE did not show its rack: $(cat stdout.txt)"
expect 0 "" -- tools --config shop/mill.toml --rack "$source_dir/examples/rack.txt"
grep -q "^Rack .*examples/rack\.txt" stdout.txt || fail "tools --rack did not win over the profile's: $(cat stdout.txt)"
printf 'rapid-speed = 100\n[drill]\nfit-tolerence = 0.2\n' >typo.toml
printf '[drill]\nzeros = "q"\n' >zeros.toml
printf 'park = [1, 2, 3]\n' >three.toml
printf '[drill]\nrapid-speed = 100\n\nrapid-speed = 200\n' >twice.toml
printf '[drill]\nrapid-speed = 1\0000\n' >control.toml
profile_refusals=(
  "typo.toml:3: unknown setting 'fit-tolerence' in [drill]; did you mean fit-tolerance?|--config typo.toml"
  "missing.toml: cannot read the profile: No such file or directory|--config missing.toml"
  "--config is given twice: a command reads one profile|--config shop.toml --config typo.toml"
  "zeros.toml:2: --zeros: takes lz (leading zeros kept) or tz (trailing zeros kept), not 'q'|--config zeros.toml"
  "twice.toml:4: 'rapid-speed' is set twice in [drill] (first on line 2); a profile sets each once|--config twice.toml"
  "control.toml:2: a control byte (\\x00) in a profile, which is text|--config control.toml"
  "three.toml:1: park takes X,Y: an array of two numbers ([1, 2]) or the text \"1,2\", not 3 values|--config three.toml"
)
for entry in "${profile_refusals[@]}"; do
  read -r -a arguments <<<"${entry#*|}"
  expect 1 "${entry%%|*}" -- drill "$board" -o x.exc "${arguments[@]}"
done
TARVOLK_PROFILE=missing.toml expect 1 "missing.toml (named by \$TARVOLK_PROFILE): cannot read the profile" -- \
  drill "$board" -o x.exc
expect 0 "" -- drill --help --config typo.toml
TARVOLK_PROFILE=typo.toml expect 0 "" -- compare example.exc example.exc
[ ! -e x.exc ] || fail "a command refused for its profile wrote its output"
expect 1 "'morse' is not a choice of Output Code; choose one of: 0 ASCII | 1 EIA" -- drill "$board" --output-code morse
expect 1 "'9' is not allowed for Number of Digits: give a whole number from 1 to 8" -- params --number-of-digits 9
expect 1 "missing.csv: cannot open" -- drill missing.csv
expect 1 "unknown command" -- frobnicate
printf '1234.56,0,0.8\n' >wide.csv
expect 1 "wide.csv:1: the coordinate needs 6 digits but the program has 5" -- drill wide.csv -o wide.exc
[ ! -e wide.exc ] || fail "a program was written for an unreadable coordinate"
expect 0 "warning: 1 hole has coordinates wider than 5 digits" -- drill wide.csv -o wide.exc --allow-overflow
expect 0 "1 hole," -- drill wide.csv -o wide.exc --number-of-digits 6 --excellon-format standard

# A header that would misdescribe the coordinates: refused unless asked for.
rm -f wide.exc
expect 1 "but with 6 digits of 0.01 mm a coordinate has 4" -- drill wide.csv -o wide.exc --number-of-digits 6
[ ! -e wide.exc ] || fail "a program was written under a misleading header"
expect 1 "a unit of 0.001 mm needs 3 decimals: readers differ on such numbers" -- \
  drill "$board" -o mismatch.exc --resolution 0.001 --number-of-digits 6
expect 1 "(--excellon-format standard), or --allow-header-mismatch" -- drill "$board" -o mismatch.exc --resolution 0.001
[ ! -e mismatch.exc ] || fail "a program was written under a header that readers read in two ways"
expect 0 "warning: the header says METRIC,LZ,000.00" -- drill wide.csv -o wide.exc --number-of-digits 6 \
  --allow-header-mismatch
expect 0 "349 holes" -- drill "$board" -o fine.exc --resolution 0.001 --number-of-digits 6 --order as-given \
  --excellon-format standard
grep -q '^X004000Y004000' fine.exc || fail "a 0.001 mm unit with 6 digits should write X004000 for 4 mm"

# Our programs at every setting drill takes read back exactly through import,
# map and stats: by their header where they have one, by --resolution and
# --number-of-digits where they have none.
awk -F, 'NF == 3 && $1 ~ /^-?[0-9]/ { printf "%.2f,%.2f\n", $1, $2 }' "$board" | sort >board-positions.txt
settings=("1:3:2" "0.1:4:1" "0.01:5:3" "0.001:6:0" "0.025:5:0" "0.0001:7:standard")
for setting in "${settings[@]}"; do
  IFS=: read -r unit digits style <<<"$setting"
  out="setting-$unit-$digits.exc"
  expect 0 "349 holes" -- drill "$board" -o "$out" --resolution "$unit" --number-of-digits "$digits" \
    --excellon-format "$style" --trailing-zeroes omitted
  headerless=()
  [ "$style" = 0 ] || [ "$style" = standard ] && headerless=(--resolution "$unit" --number-of-digits "$digits")
  written=$(awk '$2 == "written" { print $4 }' stderr.txt)
  expect 0 "" -- stats "$out" "${headerless[@]}" --excellon-format "$style"
  [ "$(awk '$1 == "as-given" { print $3 }' stdout.txt)" = "$written" ] || fail "$out: stats reads another travel"
  expect 0 "drill map" -- map "$out" -o "$out.svg" "${headerless[@]}" --excellon-format "$style"
  [ "$(grep -c 'h0$' "$out.svg")" = 349 ] || fail "$out: the map does not draw 349 holes"
  if [ ${#headerless[@]} -eq 0 ]; then
    expect 0 "349 holes" -- import "$out" -o "$out.csv"
    awk -F, 'NR > 2 { printf "%.2f,%.2f\n", $1, $2 }' "$out.csv" | sort >"$out.positions"
    # Positions rounded to the unit: at 1 mm and 0.1 mm some move, at 0.01 mm none.
    if [ "$unit" = 0.01 ]; then
      cmp -s board-positions.txt "$out.positions" || fail "$out: import reads other positions than the list's"
    fi
  fi
done
# A program defines the tools of indexes 1..137 (the driver's ToolCount): the
# 138th tool of a job would be selected undefined, however many more follow.
for count in 137 138 201; do
  awk -v n=$count 'BEGIN { print "x,y,diameter"; for (i = 0; i < n; i++) printf "%d,0,%.2f\n", i, 0.1 + i * 0.01 }' >tools.csv
  if [ $count = 137 ]; then
    expect 0 "137 tools" -- drill tools.csv -o tools.exc --exact-tools
    tr -d '\r' <tools.exc | grep -qx 'T146C1.46' || fail "the 137th tool (1.46 mm) is not defined in the header"
  else
    expect 1 "the holes need $count or more different tools; a job can have at most 137: tool index 138 would be one the program does not define (it defines indexes 1..137)" -- drill tools.csv -o tools$count.exc --exact-tools
  fi
done

# The driver's hole limit: the list is read up to it, hole 200001 is the
# error; nothing half-written, an old program left alone.
awk 'BEGIN { for (i = 0; i < 200001; i++) printf "%d,%d,0.8\n", i % 500, int(i / 500) }' >many.csv
echo "old program" >many.exc
expect 1 "many.csv:200001: more than 200000 holes, the most a job can drill" -- drill many.csv -o many.exc
[ "$(cat many.exc)" = "old program" ] || fail "the old program was overwritten"
[ -z "$(find . -maxdepth 1 \( -name '*.partial' -o -name '.*.tmp' \))" ] || fail "a partial file was left behind"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "tarvolk end to end: all checks passed"
