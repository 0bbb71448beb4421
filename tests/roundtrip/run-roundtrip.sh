#!/usr/bin/env bash
# Drills the round-trip jobs through the library and has libgerbv read them.
#   run-roundtrip.sh JOBS_PROGRAM GERBV_HOLES WORK_DIR EXAMPLE.csv
set -euo pipefail
jobs=$1
reader=$2
work=$3
example=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ ! -x "$reader" ]; then
  echo "FAIL: $reader is missing: scripts/build builds it"
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
"$jobs" "$work" "$example"
cd "$work"
awk '$2 == "header" { print $1 ".drl" }' manifest.txt | xargs -r "$reader" >header.out 2>/dev/null || true
awk '$2 == "noheader" { print $1 ".drl" }' manifest.txt | xargs -r "$reader" --no-header-format >noheader.out 2>/dev/null || true
python3 "$here/compare.py" . header.out noheader.out
