#!/usr/bin/env bash
# Installs what is missing, builds qordale.exe and runs it under wine. Without a display it
# starts a virtual one, says so, and saves a screenshot of it to build/screenshots/ every
# few seconds while the program runs.
#   bash scripts/run.sh [path/to/songs.txt]
# A file named is loaded once the program has started, as with Open with: its path, taken
# from the caller's folder when relative, goes to the program as wine names it (winepath).
set -euo pipefail
files=()
for file in "$@"; do
  files+=("$(realpath -m -- "$file")")  # from the caller's folder
done
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
bash scripts/build-xlsxwriter.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target qordale

# The program keeps config.ini beside itself: run a copy in a folder of its own.
home=$root/build/run
mkdir -p "$home"
cp build/windows/app/qordale.exe "$home/"

state=$root/build/run-session
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: starting a virtual one. Screenshots go to build/screenshots/ every 5 s."
  tests/wine/session.sh ensure "$state"
  trap 'kill "$shooter" 2>/dev/null || true; "$root/tests/wine/session.sh" stop "$state"' EXIT
  # shellcheck disable=SC1091
  . "$state/env"
  mkdir -p "$root/build/screenshots"
  (while sleep 5; do import -display "$DISPLAY" -window root "$root/build/screenshots/qordale-$(date +%H%M%S).png" 2>/dev/null || true; done) &
  shooter=$!
else
  export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix}
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -d "$WINEPREFIX" ]; then
    wineboot -i >/dev/null 2>&1
    wine regedit /S "$(winepath -w tests/wine/wine-settings.reg)" >/dev/null 2>&1
  fi
fi
# Only now is wine set up, and winepath with it.
args=()
for file in "${files[@]}"; do
  args+=("$(winepath -w "$file")")
done
cd "$home"
wine qordale.exe "${args[@]}"
