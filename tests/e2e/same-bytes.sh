#!/usr/bin/env bash
# The Linux library and Tarvolk.dll must write the same program, byte for
# byte, for the example board in every format style and coding.
#   same-bytes.sh BOARD WORK_DIR LINUX_TARVOLK -- WINDOWS_COMMAND...
set -uo pipefail
board=$1
work=$2
linux=$3
shift 4
windows=("$@")
if [ ! -x "$linux" ]; then
  echo "FAIL: $linux is missing: build the linux-i386 preset too (scripts/build)"
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
failures=0
compared=0
for style in 0 1 2 3 4; do
  for coding in "--output-code ascii --new-line-code lf" "--output-code ascii --new-line-code cr-lf" \
    "--output-code ascii --even-parity on" "--output-code ascii --new-line-code cr-lf --even-parity on" \
    "--output-code eia --blank-tape-length 50"; do
    for extra in "" "--repeat-r-codes enabled --trailing-zeroes omitted" "--repeated-coordinates included --exact-tools"; do
      read -r -a options <<<"--excellon-format $style $coding $extra"
      "$linux" drill "$board" -o "$work/linux.exc" --map "$work/linux.svg" "${options[@]}" 2>/dev/null
      "${windows[@]}" drill "$board" -o "$work/windows.exc" --map "$work/windows.svg" "${options[@]}" 2>/dev/null
      if ! cmp -s "$work/linux.exc" "$work/windows.exc" || ! cmp -s "$work/linux.svg" "$work/windows.svg"; then
        echo "FAIL: the targets differ for ${options[*]}"
        failures=$((failures + 1))
      fi
      compared=$((compared + 1))
    done
  done
done
echo "$compared jobs compared, $failures differ"
[ "$failures" -eq 0 ]
