#!/usr/bin/env bash
# Builds the song-text fuzzer (the fuzz preset) and runs it for a bounded time over a scratch
# copy of the committed corpus, so that the inputs it finds do not flood the corpus.
# Exits non-zero on a crash, a leak or a timeout; the failing input is kept in the build
# folder's fuzz-artifacts/.
#   tests/fuzz/run-fuzz.sh [seconds, default 20]     QORDALE_FUZZ_BUILD: build folder
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-20}
build=${QORDALE_FUZZ_BUILD:-$root/build/fuzz}

cd "$root"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target qordale_parse_fuzzer

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/tests/fuzz/corpus" "$scratch/corpus"
mkdir -p "$build/fuzz-artifacts"

# libFuzzer reports every new input; keep that in a log and show only how it ended.
log=$build/fuzz.log
if ! "$build/tests/fuzz/qordale_parse_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/" "$scratch/corpus" >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "fuzzing found a fault; the input is in $build/fuzz-artifacts/"
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units)' "$log" || tail -n 3 "$log"
