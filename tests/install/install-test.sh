#!/usr/bin/env bash
# The SDK as a host developer receives it: installs this build into a new
# prefix, checks what is there, runs the installed command, then builds the
# example host shipped in the prefix once through find_package(Tarvolk) and
# once through pkg-config, runs both and checks that they drill the same
# program. Then the hosts a CAD program's build makes: one that links another
# library of its own besides the SDK (both ways), and one of the raw exports
# linked to the library (on Windows through an import library made from the
# shipped .def). Every host runs as built, in an empty environment on Linux
# (no LD_LIBRARY_PATH), with the DLLs beside it on Windows.
#   install-test.sh BUILD_DIR WORK_DIR TOOLCHAIN C_COMPILER VERSION linux|windows [RUNNER...]
# TOOLCHAIN is the build's; the one of its name installed is the one used.
# RUNNER runs a program of the target (scripts/wine-run for Windows).
set -uo pipefail
build=$1
work=$2
toolchain=$3
cc=$4
version=$5
target=$6
shift 6
runner=("$@")
prefix="$work/prefix"
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

# A host's CMake build uses the toolchain file the SDK ships.
toolchain="$prefix/lib/cmake/Tarvolk/toolchains/$(basename "$toolchain")"
common=("${toolchain#"$prefix/"}" include/tarvolk.h lib/cmake/Tarvolk/TarvolkConfig.cmake lib/cmake/Tarvolk/TarvolkConfigVersion.cmake
  lib/pkgconfig/tarvolk.pc)
if [ "$target" = windows ]; then
  exe=.exe
  docs=.
  expected=(bin/Tarvolk.dll bin/tarvolk.exe lib/libTarvolk.dll.a lib/Tarvolk.def README.md LICENSE CHANGELOG.md
    docs/commands.md)
else
  exe=
  docs=share/doc/tarvolk
  expected=(lib/libTarvolk.so.$version bin/tarvolk share/man/man1/tarvolk.1.gz "$docs/README.md" "$docs/LICENSE"
    "$docs/CHANGELOG.md" "$docs/docs/commands.md")
fi
for file in "${common[@]}" "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
if [ "$target" = linux ]; then
  # The soname chain: what hosts load, and what linkers look for.
  [ "$(readlink "$prefix/lib/libTarvolk.so.1")" = "libTarvolk.so.$version" ] || fail "libTarvolk.so.1 is no link to libTarvolk.so.$version"
  [ "$(readlink "$prefix/lib/libTarvolk.so")" = libTarvolk.so.1 ] || fail "libTarvolk.so is no link to libTarvolk.so.1"
  readelf -d "$prefix/lib/libTarvolk.so.$version" | grep -q 'Library soname: \[libTarvolk.so.1\]' || fail "soname is not libTarvolk.so.1"
fi

if [ "$target" = windows ]; then
  # The version resource, as Explorer's Properties page reads it.
  resource=$(i686-w64-mingw32-windres -i "$prefix/bin/Tarvolk.dll" -O rc 2>&1)
  grep -q "FILEVERSION ${version//./, }, 0" <<<"$resource" || fail "Tarvolk.dll has no FILEVERSION $version: $resource"
  for value in '"ProductName", "Tarvolk"' "\"FileVersion\", \"$version\"" '"FileDescription", "Tarvolk '; do
    grep -qF "$value" <<<"$resource" || fail "Tarvolk.dll's version resource lacks $value"
  done
fi

# run NAME DIR PROGRAM: runs a program of the target in DIR, its output in
# files (Wine keeps pipes open), and says whether it succeeded.
run() {
  local name=$1 dir=$2
  shift 2
  local clean=()
  [ "$target" = linux ] && clean=(env -i)
  (cd "$dir" && "${clean[@]}" "${runner[@]}" "$@" >"$work/$name.out" 2>"$work/$name.err")
  local status=$?
  [ "$status" -eq 0 ] || fail "$name exited $status: $(cat "$work/$name.err")"
  return "$status"
}

# The installed command: its version, and the library found from where it
# was installed, with none beside the command on Linux.
if run version "$work" "$prefix/bin/tarvolk$exe" --version; then
  grep -qF "$version" "$work/version.out" || fail "tarvolk --version printed '$(cat "$work/version.out")'"
fi
if run tools "$work" "$prefix/bin/tarvolk$exe" tools; then
  grep -q '^Tool library: ' "$work/tools.out" || fail "tarvolk tools printed no tool library"
fi

example="$prefix/$docs/examples/host-c"
[ -d "$example" ] || { fail "no example host in $docs/examples/host-c"; exit 1; }

# Windows looks for a DLL beside the program first: where a host ships it.
place_dll() {
  [ "$target" = windows ] && cp "$prefix/bin/Tarvolk.dll" "$1/"
  return 0
}

# Through find_package(Tarvolk), with the example's own CMakeLists.txt.
if cmake -S "$example" -B "$work/find" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$prefix" >"$work/find.log" 2>&1 && cmake --build "$work/find" >>"$work/find.log" 2>&1; then
  mapfile -t programs < <(find "$work/find" -maxdepth 1 -type f -name "*$exe" -perm -u+x)
  if [ "${#programs[@]}" -ne 1 ]; then
    fail "the example built ${#programs[@]} programs, expected one: ${programs[*]}"
  else
    place_dll "$work/find"
    run find-host "$work/find" "${programs[0]}"
  fi
else
  cat "$work/find.log"
  fail "the example host did not build through find_package"
fi

# Through pkg-config, as a Makefile would.
mkdir -p "$work/pkg"
if flags=$(PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" pkg-config --cflags --libs tarvolk); then
  arch=()
  [ "$target" = linux ] && arch=(-m32)
  # shellcheck disable=SC2086 # flags are words
  if "$cc" "${arch[@]}" -Wall -o "$work/pkg/host$exe" "$example"/*.c $flags >"$work/pkg.log" 2>&1; then
    place_dll "$work/pkg"
    run pkg-host "$work/pkg" "$work/pkg/host$exe"
  else
    cat "$work/pkg.log"
    fail "the example host did not build with: $cc ${arch[*]} $example/*.c $flags"
  fi
else
  fail "pkg-config found no tarvolk in $prefix/lib/pkgconfig"
fi

# Both hosts drive the installed library to the same program.
if [ -f "$work/find-host.out" ] && [ -f "$work/pkg-host.out" ]; then
  grep -q '^M48' "$work/find-host.out" || fail "the example host wrote no drill program"
  cmp -s "$work/find-host.out" "$work/pkg-host.out" || fail "the two builds of the example wrote different programs"
fi

# shellcheck disable=SC1091 # checked on its own
source "$(dirname "${BASH_SOURCE[0]}")/host-builds.sh"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "installed SDK: command, find_package and pkg-config builds of the example host all work"
