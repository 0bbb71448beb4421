# shellcheck shell=bash disable=SC2154 # sourced by install-test.sh, which sets target, work, cc and the rest
# Part of install-test.sh (sourced; its variables and functions): the hosts a
# CAD program's build makes against the installed SDK.
here=$(dirname "${BASH_SOURCE[0]}")
if [ "$target" = windows ]; then
  arch=()
  objdump=i686-w64-mingw32-objdump
else
  arch=(-m32)
fi

# A host links the SDK's parts and nothing else statically: no MinGW DLL is
# needed by it, and its own libraries link as they would without the SDK.
no_mingw_dlls() {
  [ "$target" = windows ] || return 0
  local dlls
  dlls=$("$objdump" -p "$1" | awk '/DLL Name:/ { print $3 }')
  if grep -qiE 'libstdc|libgcc|winpthread' <<<"$dlls"; then
    fail "$1 needs MinGW's DLLs: $(tr '\n' ' ' <<<"$dlls")"
  fi
}

# Another library of the host's own, by name in a folder of its own.
other="$work/other"
mkdir -p "$other"
if [ "$target" = windows ]; then
  # shellcheck disable=SC2054 # the commas are the linker option's
  other_build=("$cc" -shared -o "$other/other.dll" "$here/other-library.c" -Wl,--out-implib,"$other/libother.dll.a")
else
  other_build=("$cc" -m32 -shared -fPIC -o "$other/libother.so" "$here/other-library.c")
fi
if ! "${other_build[@]}" >"$work/other.log" 2>&1; then
  cat "$work/other.log"
  fail "the other library did not build: ${other_build[*]}"
fi
place_other() {
  [ "$target" = windows ] && cp "$other/other.dll" "$1/"
  place_dll "$1"
}

# ... through pkg-config, as a Makefile links it.
mkdir -p "$work/pkg-other"
# shellcheck disable=SC2086 # flags are words
if "$cc" "${arch[@]}" -Wall -o "$work/pkg-other/host$exe" "$example"/*.c "$here/other-host/uses-other.c" $flags \
  -L"$other" -lother -Wl,-rpath,"$other" >"$work/pkg-other.log" 2>&1; then
  place_other "$work/pkg-other"
  no_mingw_dlls "$work/pkg-other/host$exe"
  run pkg-other "$work/pkg-other" "$work/pkg-other/host$exe" &&
    { grep -q 'other library: 42' "$work/pkg-other.err" || fail "the pkg-config host did not call the other library"; }
else
  cat "$work/pkg-other.log"
  fail "a host linking another library besides the SDK's (-lother) did not build through pkg-config"
fi

# ... through find_package(Tarvolk).
if cmake -S "$here/other-host" -B "$work/find-other" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" -DEXAMPLE="$(ls "$example"/*.c)" \
  -DOTHER_DIR="$other" >"$work/find-other.log" 2>&1 && cmake --build "$work/find-other" >>"$work/find-other.log" 2>&1; then
  place_other "$work/find-other"
  no_mingw_dlls "$work/find-other/other-host$exe"
  [ -f "$work/find-host.out" ] && no_mingw_dlls "${programs[0]}"
  run find-other "$work/find-other" "$work/find-other/other-host$exe" &&
    { grep -q 'other library: 42' "$work/find-other.err" || fail "the CMake host did not call the other library"; }
else
  cat "$work/find-other.log"
  fail "a host linking another library besides the SDK's did not build through find_package"
fi

# A host of the raw exports, linked to the library: on Windows through an
# import library made from the shipped .def, as a host's own build makes it.
mkdir -p "$work/raw"
if [ "$target" = windows ]; then
  i686-w64-mingw32-dlltool --kill-at --input-def "$prefix/lib/Tarvolk.def" --dllname Tarvolk.dll \
    --output-lib "$work/raw/libTarvolk-from-def.a" >"$work/raw.log" 2>&1 || fail "dlltool refused lib/Tarvolk.def"
  raw_link=(-I"$prefix/include" "$work/raw/libTarvolk-from-def.a")
else
  # shellcheck disable=SC2206 # flags are words
  raw_link=($flags)
fi
if "$cc" "${arch[@]}" -Wall -o "$work/raw/raw-host$exe" "$here/raw-host.c" "${raw_link[@]}" >>"$work/raw.log" 2>&1; then
  place_dll "$work/raw"
  run raw-host "$work/raw" "$work/raw/raw-host$exe" &&
    { grep -q '^Excellon 4.40 VK 2011: [1-9][0-9]* bytes' "$work/raw-host.out" || fail "the raw host printed $(cat "$work/raw-host.out")"; }
else
  cat "$work/raw.log"
  fail "a host of the raw exports did not link: $cc ${arch[*]} raw-host.c ${raw_link[*]}"
fi
