#!/usr/bin/env bash
# What `tarvolk` does to files that are not the plain new file it writes: a
# file-size limit, a link planted where the temporary file once was, the
# input named as the output, a FIFO, an old program that must survive,
# names in any language and of any legal length, streams, write-protected
# files, a program and its map that must appear together.
#   safe-output.sh SOURCE_DIR WORK_DIR linux|windows COMMAND...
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
cp "$source_dir/examples/board.csv" board.csv
leftovers() { find . -name '*.tmp' -o -name '*.partial' | grep -v planted || true; }

# The input as the output, by its name and through another name.
ln board.csv hard.csv
for name in board.csv ./board.csv hard.csv; do
  "${tarvolk[@]}" drill board.csv -o "$name" >/dev/null 2>err.txt
  [ $? -eq 1 ] || fail "-o $name over the input did not exit 1"
  grep -qF "$name: is the input board.csv; name another output" err.txt || fail "-o $name: $(cat err.txt)"
done
# The program and its map by two names of one file, as the system takes
# names: before the file is there (by the names) and once it is (by the
# file itself); nothing is written, an old program stays.
mkdir -p sub
ln -s . here # a link to the folder: the same folder by its file number
spellings=(p.exc ./p.exc sub/../p.exc "$(pwd)/p.exc" .//p.exc here/p.exc)
[ "$target" = windows ] && spellings+=(P.EXC p.exc. 'p.exc ' '.\p.exc' 'sub\..\P.Exc')
for state in none old; do
  [ "$state" = none ] && rm -f p.exc || echo "old program" >p.exc
  for name in "${spellings[@]}"; do
    expect 1 "$name: is also the output p.exc; name another output" -- drill board.csv -o p.exc --map "$name"
    expect 1 "p.exc: is also the output $name; name another output" -- drill board.csv -o "$name" --map p.exc
  done
  if [ "$state" = none ]; then
    [ ! -e p.exc ] || fail "a program was written though its map is the same file"
  else
    [ "$(cat p.exc)" = "old program" ] || fail "the old program was changed by a map of the same file"
  fi
done
expect 0 "" -- drill board.csv -o p.exc --map sub/p.exc # another folder: another file
[ -f p.exc ] && [ -f sub/p.exc ] || fail "a map in another folder was taken for the program"
"${tarvolk[@]}" drill board.csv -o board.exc --map board.csv >/dev/null 2>err.txt
grep -qF "board.csv: is the input board.csv; name another output" err.txt || fail "the map over the input: $(cat err.txt)"
[ ! -e board.exc ] || fail "the program was written though its map, the input, was refused"
cmp -s board.csv "$source_dir/examples/board.csv" || fail "the hole list was changed"

# A map and an import naming their input as output.
"${tarvolk[@]}" drill board.csv -o board.exc >/dev/null 2>&1 || fail "drill board.csv failed"
cp board.exc board-before.exc
"${tarvolk[@]}" map board.exc -o board.exc >/dev/null 2>err.txt
[ $? -eq 1 ] || fail "map -o over its program did not exit 1"
grep -qF "board.exc: is the input board.exc; name another output" err.txt || fail "map over its program: $(cat err.txt)"
cmp -s board.exc board-before.exc || fail "map changed its program"
printf 'M48\nMETRIC,LZ,000.00\nT1C0.80\n%%\nT1\nX00100Y00100\nM30\n' >other.drl
"${tarvolk[@]}" import other.drl -o other.drl >/dev/null 2>err.txt
grep -qF "other.drl: is the input other.drl; name another output" err.txt || fail "import over its file: $(cat err.txt)"
# The rack and the profile a job reads are its inputs too: an output over
# either (given by --config or by $TARVOLK_PROFILE) is refused.
printf 'T1 0.80\nT2 1.00\n' >rack.txt
printf '[drill]\nrepeat-r-codes = "enabled"\n' >mill.toml
cp rack.txt rack-before.txt
cp mill.toml mill-before.toml
for entry in "rack.txt|drill board.csv --rack rack.txt --fit-tolerance 3 -o rack.txt" \
  "mill.toml|drill board.csv --config mill.toml -o board.exc --map mill.toml" \
  "mill.toml|map board.exc --config mill.toml -o mill.toml"; do
  read -r -a arguments <<<"${entry#*|}"
  "${tarvolk[@]}" "${arguments[@]}" >/dev/null 2>err.txt
  grep -qF "${entry%%|*}: is the input ${entry%%|*}; name another output" err.txt || fail "${entry#*|}: $(cat err.txt)"
done
if [ "$target" = windows ]; then # the inputs by the names Windows takes for theirs
  expect 1 "RACK.TXT: is the input rack.txt; name another output" -- \
    drill board.csv --rack rack.txt --fit-tolerance 3 -o RACK.TXT
  expect 1 "mill.toml.: is the input mill.toml; name another output" -- drill board.csv --config mill.toml -o mill.toml.
  expect 1 "Board.CSV: is the input board.csv; name another output" -- drill board.csv --map Board.CSV
fi
TARVOLK_PROFILE=mill.toml "${tarvolk[@]}" drill board.csv -o mill.toml >/dev/null 2>err.txt
grep -qF "mill.toml: is the input mill.toml" err.txt || fail "-o over \$TARVOLK_PROFILE: $(cat err.txt)"
cmp -s rack.txt rack-before.txt && cmp -s mill.toml mill-before.toml || fail "an output replaced the rack or the profile"

# The default names: import does not replace the hole list its file was
# drilled from, and standard input goes to standard output, never to "-.csv".
"${tarvolk[@]}" import board.exc >/dev/null 2>err.txt
[ $? -eq 1 ] || fail "import by its default name over an existing list did not exit 1"
grep -qF "board.csv: already exists; import replaces a file only when -o names it (-o board.csv)" err.txt ||
  fail "import over an existing list: $(cat err.txt)"
cmp -s board.csv "$source_dir/examples/board.csv" || fail "import replaced the hole list it was not told to"
for case in "import -|board.exc|# imported from -" "drill -|board.csv|M48" "map -|board.exc|<?xml"; do
  IFS='|' read -r command input first <<<"$case"
  # shellcheck disable=SC2086 # the command's words
  "${tarvolk[@]}" $command <"$input" >stdout.txt 2>err.txt || fail "$command <$input: $(cat err.txt)"
  [[ "$(head -n 1 stdout.txt)" == "$first"* ]] || fail "$command <$input did not write to standard output"
done
[ -z "$(find . -name '-.*')" ] || fail "standard input gave files: $(find . -name '-.*')"

# Names outside any one code page, for the input, the program, the map, and
# what reads them back. Wine reads the Unix command line in the locale's
# coding, so the runs name theirs.
utf8() { LC_ALL=C.UTF-8 "${tarvolk[@]}" "$@"; }
mkdir -p 基板 Müller
cp board.csv плата.csv
cp board.csv Müller/board.csv
utf8 drill плата.csv -o 基板/板.exc --map 基板/плата.svg >/dev/null 2>err.txt || fail "drill плата.csv: $(cat err.txt)"
grep -qF -- "-> 基板/板.exc" err.txt || fail "drill плата.csv did not name its program: $(cat err.txt)"
[ -f 基板/板.exc ] && [ -f 基板/плата.svg ] || fail "drill плата.csv wrote: $(ls 基板)"
grep -qF "<title>плата.csv</title>" 基板/плата.svg || fail "the map's title is not плата.csv"
utf8 map 基板/板.exc -o 地图.svg >/dev/null 2>err.txt || fail "map 基板/板.exc: $(cat err.txt)"
grep -qF "<title>基板/板.exc</title>" 地图.svg || fail "the map of 基板/板.exc is not titled so"
utf8 stats 基板/板.exc >stdout.txt 2>err.txt || fail "stats 基板/板.exc: $(cat err.txt)"
grep -qF "基板/板.exc: 349 holes, 7 tools" stdout.txt || fail "stats 基板/板.exc: $(cat stdout.txt)"
utf8 import 基板/板.exc -o 导入.csv >/dev/null 2>err.txt || fail "import 基板/板.exc: $(cat err.txt)"
[ "$(head -n 1 导入.csv)" = "# imported from 基板/板.exc" ] || fail "import 基板/板.exc: $(head -n 1 导入.csv)"
utf8 drill Müller/board.csv --map Müller/board.svg >/dev/null 2>err.txt || fail "drill Müller/board.csv: $(cat err.txt)"
grep -qF "<title>Müller/board.csv</title>" Müller/board.svg || fail "the map's title is not Müller/board.csv"
utf8 drill нет.csv >/dev/null 2>err.txt
grep -qF "tarvolk: нет.csv: cannot open: No such file or directory" err.txt || fail "drill нет.csv: $(cat err.txt)"

# A name of 255 bytes, the longest a folder takes, written and replaced: its
# temporary name is cut to fit.
long=$(printf 'n%.0s' {1..251}).exc
for run in new replaced; do
  "${tarvolk[@]}" drill board.csv -o "$long" >/dev/null 2>err.txt || fail "-o a name of 255 bytes ($run): $(cat err.txt)"
done
cmp -s "$long" 基板/板.exc || fail "the program named with 255 bytes is not the program"

# A write-protected program is refused, as cp refuses it (Windows: read-only).
cp 基板/板.exc kept.exc
chmod 444 kept.exc
expect 1 "kept.exc: is " -- drill board.csv -o kept.exc --repeat-r-codes enabled
grep -qE "kept.exc: is (write-protected|read-only): a file is replaced only where it may be written" stderr.txt ||
  fail "a write-protected program: $(cat stderr.txt)"
cmp -s kept.exc 基板/板.exc || fail "the write-protected program was changed"
chmod 644 kept.exc

# The program and its map appear together: a map that cannot be written is
# found before the program is, and a temporary file that a stopped run left
# is named and left alone.
expect 1 "missing/board.svg: cannot create a file in missing/: No such file or directory" -- \
  drill board.csv -o together.exc --map missing/board.svg
[ ! -e together.exc ] || fail "the program was written though its map's folder is missing"
echo "cut off" >.together.exc.0123456789ab.tmp
expect 0 "warning: .together.exc.0123456789ab.tmp: a temporary file of another run writing together.exc" -- \
  drill board.csv -o together.exc --map together.svg
[ "$(cat .together.exc.0123456789ab.tmp)" = "cut off" ] || fail "another run's temporary file was touched"
rm .together.exc.0123456789ab.tmp

if [ "$target" = windows ]; then
  # A console gets the characters (WriteConsoleW), not UTF-8 bytes taken
  # for its code page: script gives Wine a terminal, which Wine makes a
  # console (and draws some spaces as cursor moves: they are left out).
  LC_ALL=C.UTF-8 script -qec "$(printf '%q ' "${tarvolk[@]}") drill нет.csv" console.txt </dev/null >/dev/null 2>&1
  sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' console.txt | tr -d '\r ' >console-text.txt
  grep -qF "tarvolk:нет.csv:cannotopen" console-text.txt || fail "the console shows: $(grep -a tarvolk console-text.txt)"
  # The library by a name in any language: --library, TARVOLK_LIBRARY, and
  # beside the program in such a folder.
  program=${tarvolk[${#tarvolk[@]} - 1]}
  mkdir -p библиотека программа
  cp "$(dirname "$program")/Tarvolk.dll" библиотека/
  cp "$program" "$(dirname "$program")/Tarvolk.dll" программа/
  utf8 tools --library библиотека/Tarvolk.dll >/dev/null 2>err.txt || fail "--library библиотека/Tarvolk.dll: $(cat err.txt)"
  TARVOLK_LIBRARY=библиотека/Tarvolk.dll utf8 tools >/dev/null 2>err.txt ||
    fail "TARVOLK_LIBRARY=библиотека/Tarvolk.dll: $(cat err.txt)"
  LC_ALL=C.UTF-8 "${tarvolk[@]:0:${#tarvolk[@]}-1}" программа/tarvolk.exe tools >/dev/null 2>err.txt ||
    fail "a program in программа/ did not load the library beside it: $(cat err.txt)"
  # A profile named in another script, by --config and by $TARVOLK_PROFILE
  # (read by CLI11's narrow calls, which the manifest's UTF-8 code page serves).
  printf '[drill]\nrepeat-r-codes = "enabled"\n' >профиль.toml
  utf8 drill board.csv --config профиль.toml -o профиль.exc >/dev/null 2>err.txt || fail "--config профиль.toml: $(cat err.txt)"
  grep -q '^R' профиль.exc || fail "профиль.toml was not applied: no repeat codes"
  TARVOLK_PROFILE=профиль.toml utf8 drill board.csv -o профиль.exc >/dev/null 2>err.txt ||
    fail "TARVOLK_PROFILE=профиль.toml: $(cat err.txt)"
  grep -q '^R' профиль.exc || fail "\$TARVOLK_PROFILE=профиль.toml was not applied"
  # A device's name with an extension is the device, not a file: refused, as
  # nothing would be written where the name says; NUL alone stays the way to
  # throw a program away.
  echo "old program" >together.exc
  for name in aux.exc Com1.svg com9.svg; do
    expect 1 "$name: Windows takes this name for its device" -- drill board.csv -o together.exc --map "$name"
  done
  [ "$(cat together.exc)" = "old program" ] && [ ! -e aux.exc ] || fail "a refused device name changed an output"
  expect 0 "-> NUL" -- drill board.csv -o NUL
fi

if [ "$target" = linux ]; then
  # Names that are not UTF-8, or hold control bytes, still give a
  # well-formed map (every map here is read by an XML parser too).
  cp board.csv $'M\xfcller.csv'
  cp board.csv $'bell\x07.csv'
  for name in $'M\xfcller' $'bell\x07'; do
    "${tarvolk[@]}" drill "$name.csv" --map "$name.svg" >/dev/null 2>err.txt || fail "drill $name.csv: $(cat err.txt)"
  done
  grep -qF "<title>M�ller.csv</title>" $'M\xfcller.svg' || fail "a Latin-1 name's title: $(grep -a title $'M\xfcller.svg')"
  grep -qF '<title>bell\x07.csv</title>' $'bell\x07.svg' || fail "a control byte's title: $(grep -a title $'bell\x07.svg')"
  # The same for the comment import writes: a line break in the name once
  # broke the hole list in two.
  cp 基板/板.exc $'two\nlines.drl'
  "${tarvolk[@]}" import $'two\nlines.drl' -o two-lines.csv >/dev/null 2>err.txt || fail "import two lines: $(cat err.txt)"
  [ "$(head -n 1 two-lines.csv)" = '# imported from two\x0Alines.drl' ] || fail "import's comment: $(head -n 2 two-lines.csv)"
  "${tarvolk[@]}" drill two-lines.csv -o two-lines.exc >/dev/null 2>err.txt || fail "drill two-lines.csv: $(cat err.txt)"

  # The streams' names are written as "-" is: appended where the stream appends.
  "${tarvolk[@]}" drill board.csv -o streams.exc >/dev/null 2>&1 || fail "drill -o streams.exc"
  echo "log" >log.txt
  "${tarvolk[@]}" drill board.csv -o /dev/stdout >>log.txt 2>err.txt || fail "-o /dev/stdout: $(cat err.txt)"
  "${tarvolk[@]}" map streams.exc -o /dev/fd/3 3>>log.txt 2>err.txt || fail "-o /dev/fd/3: $(cat err.txt)"
  { echo log; cat streams.exc; "${tarvolk[@]}" map streams.exc -o - 2>/dev/null; } >expected-log.txt
  cmp -s log.txt expected-log.txt || fail "-o /dev/stdout >>log.txt did not append to log.txt"

  # A mode is kept; a file that the folder lets only its owner replace (a
  # sticky folder, another user's file) is refused with what to do.
  chmod 600 streams.exc
  "${tarvolk[@]}" drill board.csv -o streams.exc >/dev/null 2>&1 || fail "drill over a file of mode 600"
  [ "$(stat -c %a streams.exc)" = 600 ] || fail "the replaced program is mode $(stat -c %a streams.exc), not 600"
  if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    mkdir -m 1777 sticky
    echo "someone else's" >sticky/other.exc
    chmod 666 sticky/other.exc
    as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${as_nobody[@]}" "${tarvolk[@]}" drill board.csv -o sticky/other.exc >/dev/null 2>err.txt
    [ $? -eq 1 ] || fail "another user's file in a sticky folder: not exit 1"
    grep -qF "sticky/other.exc: belongs to another user, in a folder where only a file's owner may replace it" err.txt ||
      fail "another user's file in a sticky folder: $(cat err.txt)"
    [ "$(cat sticky/other.exc)" = "someone else's" ] || fail "another user's file in a sticky folder was changed"
    "${as_nobody[@]}" "${tarvolk[@]}" drill board.csv -o sticky/mine.exc >/dev/null 2>err.txt ||
      fail "a new file in a sticky folder: $(cat err.txt)"
  else
    echo "safe output: the sticky folder needs root (and setpriv) to act as another user; left out"
  fi

  # A planted link where the temporary file used to be.
  echo precious >victim
  ln -s victim out.exc.partial
  "${tarvolk[@]}" drill board.csv -o out.exc >/dev/null 2>err.txt || fail "drill beside a planted link: $(cat err.txt)"
  [ "$(cat victim)" = precious ] || fail "the planted link's target was overwritten"
  rm out.exc.partial victim

  # Past the file-size limit: the reason, the old program kept, nothing left.
  echo "old program" >old.exc
  (ulimit -f 1 && exec "${tarvolk[@]}" drill board.csv -o old.exc >/dev/null 2>err.txt)
  code=$?
  [ "$code" -eq 1 ] || fail "past ulimit -f the command exited $code, not 1"
  grep -qF "old.exc: cannot write: File too large" err.txt || fail "past ulimit -f: $(cat err.txt)"
  [ "$(cat old.exc)" = "old program" ] || fail "the old program was changed past ulimit -f"
  [ -z "$(leftovers)" ] || fail "left behind: $(leftovers)"

  # A FIFO gets the program and stays a FIFO.
  mkfifo pipe.exc
  timeout 60 cat pipe.exc >received.exc &
  "${tarvolk[@]}" drill board.csv -o pipe.exc >/dev/null 2>err.txt || fail "drill into a FIFO: $(cat err.txt)"
  wait
  [ -p pipe.exc ] || fail "the FIFO was replaced"
  cmp -s received.exc out.exc || fail "the FIFO did not receive the program"
else
  "${tarvolk[@]}" drill board.csv -o NUL >/dev/null 2>err.txt || fail "drill -o NUL: $(cat err.txt)"
fi
[ -z "$(leftovers)" ] || fail "left behind: $(leftovers)"
[ "$failures" -eq 0 ] && echo "safe output: all cases pass"
[ "$failures" -eq 0 ]
