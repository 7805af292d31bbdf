#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the portable core
# natively (ASan + UBSan), short fuzzing runs of the song-file parser and the encoding
# conversion, then the Windows build and its tests under wine in a virtual display of
# their own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
bash scripts/build-xlsxwriter.sh

cmake --preset native
cmake --build --preset native
ctest --preset native

bash tests/fuzz/run-fuzz.sh 20

cmake --preset windows
cmake --build --preset windows
trap 'tests/wine/session.sh stop build/windows/wine-session >/dev/null 2>&1 || true' EXIT
ctest --preset windows
