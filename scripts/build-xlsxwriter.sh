#!/usr/bin/env bash
# Builds Debian's libxlsxwriter as a static library twice, natively for the core's tests and
# benchmarks and cross for the mingw build, each with its bundled minizip and with the
# additions of core/xlsxwriter/qordale_xlsxwriter.* (a read hook that lets the writer follow and stop the
# packing; UTF-8 file names on Windows). The mingw build takes Debian's static mingw zlib,
# so that qordale.exe needs no DLL for either. The source comes from `apt-get source`
# (scripts/setup.sh enables deb-src); the results are installed into build/deps/xlsxwriter-
# native and build/deps/xlsxwriter-i686. Does nothing for a build that is current.
#   build-xlsxwriter.sh            (QORDALE_DEPS overrides build/deps)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps=${QORDALE_DEPS:-$root/build/deps}
src=$deps/libxlsxwriter-src
additions=$root/core/xlsxwriter
toolchain=$root/cmake/mingw-i686.cmake
triplet=i686-w64-mingw32

# A stamp holds what a build was made from, so a changed toolchain, script or addition
# rebuilds it.
recipe=$(cat "${BASH_SOURCE[0]}" "$toolchain" "$additions"/qordale_xlsxwriter.[ch] | sha256sum | cut -d' ' -f1)
current() { [ -f "$deps/xlsxwriter-$1/.built" ] && [ "$(cat "$deps/xlsxwriter-$1/.built")" = "$recipe" ]; }
current native && current i686 && exit 0

mkdir -p "$deps"
exec 9>"$deps/.xlsxwriter.lock"
flock 9

log=$deps/xlsxwriter-build.log
: >"$log"
fail() {
  cat "$log" >&2
  echo "build-xlsxwriter: $1 failed (log: $log)" >&2
  exit 1
}

if [ ! -f "$src/CMakeLists.txt" ]; then
  echo "build-xlsxwriter: fetching Debian's libxlsxwriter source package"
  fetch=$(mktemp -d "$deps/fetch.XXXXXX")
  # As root, apt hands downloads to its sandbox user, who cannot write into this folder.
  (cd "$fetch" && apt-get source -o APT::Sandbox::User=root libxlsxwriter) >>"$log" 2>&1 ||
    fail "apt-get source (deb-src entries come from scripts/setup.sh)"
  rm -rf "$src"
  mv "$fetch"/libxlsxwriter-*/ "$src"
  rm -rf "$fetch"
fi

# The functions a library object may no longer call itself, with the addition doing it
# instead; nm names as they stand after dropping an import prefix and the i686 underscore.
declare -A replaced=([native]="fread" [i686]="fread fopen _open _stat remove")

# Fails when an object of the library, other than the additions, still calls one of them.
check_replaced() {
  local name=$1 archive=$2 object symbol left=()
  while read -r object symbol; do
    [ "$object" = "qordale_xlsxwriter.o" ] && continue
    symbol=${symbol#__imp_}
    [ "$name" = i686 ] && symbol=${symbol#_}
    for wanted in ${replaced[$name]}; do
      [ "$symbol" = "$wanted" ] && left+=("$object:$symbol")
    done
  done < <("${nm_tool[@]}" -A -u "$archive" 2>/dev/null | sed -E 's/^[^:]*:([^:]*):.* U /\1 /')
  if [ ${#left[@]} -gt 0 ]; then
    echo "build-xlsxwriter: calls left unredirected: ${left[*]}" >&2
    exit 1
  fi
}

# build NAME CC AR NM EXTRA_C_FLAGS [CMAKE ARGS...]
# The force-included header brings in <stdio.h> before a source can ask for features of its
# own, so those go on the command line, and an undeclared function stops the build.
build() {
  local name=$1 cc=$2 ar=$3 flags=$5
  nm_tool=("$4")
  shift 5
  current "$name" && return 0
  local work=$deps/xlsxwriter-$name-build prefix=$deps/xlsxwriter-$name
  echo "build-xlsxwriter: building libxlsxwriter ($name) into $prefix"
  rm -rf "$work" "$prefix"
  {
    cmake -S "$src" -B "$work" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_C_FLAGS="$flags -Werror=implicit-function-declaration -DQORDALE_BUILDING_XLSXWRITER -include $additions/qordale_xlsxwriter.h" \
      -DBUILD_SHARED_LIBS=OFF \
      -DUSE_SYSTEM_MINIZIP=OFF \
      -DBUILD_TESTS=OFF \
      -DBUILD_EXAMPLES=OFF \
      "$@" &&
      cmake --build "$work" &&
      cmake --install "$work" &&
      "$cc" -O2 -std=c11 -Wall -Wextra -Werror -c "$additions/qordale_xlsxwriter.c" \
        -o "$work/qordale_xlsxwriter.o" &&
      "$ar" rs "$prefix/lib/libxlsxwriter.a" "$work/qordale_xlsxwriter.o" &&
      cp "$additions/qordale_xlsxwriter.h" "$prefix/include/"
  } >>"$log" 2>&1 || fail "the $name build"
  check_replaced "$name" "$prefix/lib/libxlsxwriter.a"
  echo "$recipe" >"$prefix/.built"
}

# minizip asks glibc for fopen64 and the like.
build native cc ar nm -D_LARGEFILE64_SOURCE
# ZLIB_LIBRARY names libz.a itself: CMake's zlib finder would pick libz.dll.a, and the exe
# would then need zlib1.dll.
build i686 "$triplet-gcc-posix" "$triplet-ar" "$triplet-nm" "" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="/usr/$triplet/include"
