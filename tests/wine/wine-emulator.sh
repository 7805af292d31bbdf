#!/usr/bin/env bash
# ctest's emulator for the Windows test exes: runs one under wine inside the test run's
# session. Wine's own output goes to files first, so its helper processes never hold
# ctest's pipe open.
set -uo pipefail
here=$(dirname "$(realpath "$0")")
state=${QORDALE_WINE_STATE:?QORDALE_WINE_STATE must name the session folder}
"$here/session.sh" ensure "$state" || exit 1
# shellcheck disable=SC1091
. "$state/env"
logs=$(mktemp -d "$state/run.XXXXXX")
# A test that asks for a small disk gets it, and a wine server of its own, in a namespace.
if [ -n "${QORDALE_SMALL_DISK_BYTES:-}" ]; then
  "$here/small-disk.sh" "$logs" "$@" >"$logs/out" 2>"$logs/err" </dev/null
else
  wine "$@" >"$logs/out" 2>"$logs/err" </dev/null
fi
rc=$?
cat "$logs/out"
cat "$logs/err" >&2
rm -rf "$logs"
exit $rc
