#!/usr/bin/env bash
# What `tarvolk` does to files that are not the plain new file it writes: a
# file-size limit, a link planted where the temporary file once was, the
# input named as the output, a FIFO, an old program that must survive.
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
"${tarvolk[@]}" drill board.csv -o board.exc --map board.exc >/dev/null 2>err.txt
grep -qF "board.exc: is also the program's output; name another map" err.txt ||
  fail "the map over the program: $(cat err.txt)"
[ ! -e board.exc ] || fail "the program was written though its map was refused"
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

if [ "$target" = linux ]; then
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
