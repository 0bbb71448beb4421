#!/usr/bin/env bash
# The headers in every dialect a CAD program may be built in: Dialects.c as
# C89, C99, C11 and C17 and as C++98 to C++20, -pedantic with warnings as
# errors, by this target's compilers; and a check that does not hold stops
# the build in each of them.
#   header-dialects.sh SOURCE_DIR WORK_DIR C_COMPILER CXX_COMPILER [FLAG...]
set -uo pipefail
source_dir=$1
work=$2
cc=$3
cxx=$4
shift 4
flags=("$@")
rm -rf "$work"
mkdir -p "$work"
failures=0
unit="$source_dir/tests/hostkit/Dialects.c"
for dialect in c89 c99 c11 c17 c++98 c++03 c++11 c++14 c++17 c++20; do
  compiler=$cc
  language=c
  case $dialect in c++*) compiler=$cxx language=c++ ;; esac
  build=("$compiler" "${flags[@]}" -std="$dialect" -pedantic -Wall -Wextra -Werror -I"$source_dir/include" -x "$language"
    -c "$unit")
  if ! "${build[@]}" -o "$work/$dialect.o" >"$work/$dialect.log" 2>&1; then
    echo "FAIL: the headers do not build as $dialect: ${build[*]}"
    cat "$work/$dialect.log"
    failures=$((failures + 1))
  fi
  if "${build[@]}" -DTARVOLK_FAILING_CHECK -o "$work/$dialect-failing.o" >"$work/$dialect-failing.log" 2>&1; then
    echo "FAIL: as $dialect, a record check that does not hold passed"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "headers: every dialect builds, and stops at a check that does not hold"
[ "$failures" -eq 0 ]
