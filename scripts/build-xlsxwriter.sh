#!/usr/bin/env bash
# Cross-builds Debian's libxlsxwriter as a static library for the mingw build, with its
# bundled minizip and Debian's static mingw zlib, so that qordale.exe needs no DLL for it.
# The source comes from `apt-get source` (scripts/setup.sh enables deb-src); the result is
# installed into build/deps/xlsxwriter-i686. Does nothing when that build is current.
#   build-xlsxwriter.sh            (QORDALE_DEPS overrides build/deps)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps=${QORDALE_DEPS:-$root/build/deps}
src=$deps/libxlsxwriter-src
work=$deps/xlsxwriter-i686-build
prefix=$deps/xlsxwriter-i686
toolchain=$root/cmake/mingw-i686.cmake
triplet=i686-w64-mingw32
stamp=$prefix/.built

# The stamp holds what the build was made from, so a changed toolchain or script rebuilds it.
recipe=$(cat "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -d' ' -f1)
current() { [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; }
current && exit 0

mkdir -p "$deps"
exec 9>"$deps/.xlsxwriter.lock"
flock 9
current && exit 0  # a concurrent call has just built it

log=$deps/xlsxwriter-i686-build.log
fail() {
  cat "$log" >&2
  echo "build-xlsxwriter: $1 failed (log: $log)" >&2
  exit 1
}

if [ ! -f "$src/CMakeLists.txt" ]; then
  echo "build-xlsxwriter: fetching Debian's libxlsxwriter source package"
  fetch=$(mktemp -d "$deps/fetch.XXXXXX")
  # As root, apt hands downloads to its sandbox user, who cannot write into this folder.
  (cd "$fetch" && apt-get source -o APT::Sandbox::User=root libxlsxwriter) >"$log" 2>&1 ||
    fail "apt-get source (deb-src entries come from scripts/setup.sh)"
  rm -rf "$src"
  mv "$fetch"/libxlsxwriter-*/ "$src"
  rm -rf "$fetch"
fi

echo "build-xlsxwriter: building libxlsxwriter for $triplet into $prefix"
rm -rf "$work" "$prefix"
# ZLIB_LIBRARY names libz.a itself: CMake's zlib finder would pick libz.dll.a, and the exe
# would then need zlib1.dll.
if ! {
  cmake -S "$src" -B "$work" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DUSE_SYSTEM_MINIZIP=OFF \
    -DBUILD_TESTS=OFF \
    -DBUILD_EXAMPLES=OFF \
    -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="/usr/$triplet/include" &&
    cmake --build "$work" &&
    cmake --install "$work"
} >"$log" 2>&1; then
  fail "the build"
fi
echo "$recipe" >"$stamp"
