#!/usr/bin/env bash
# Builds the fuzzers (the fuzz preset): the song-text parser and the file-encoding conversion,
# and runs each for a bounded time over a scratch copy of its committed corpus, so that the
# inputs they find do not flood the corpus.
# Exits non-zero on a crash, a leak or a timeout; the failing input is kept in the build
# folder's fuzz-artifacts/.
#   tests/fuzz/run-fuzz.sh [seconds per target, default 20]     QORDALE_FUZZ_BUILD: build folder
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-20}
build=${QORDALE_FUZZ_BUILD:-$root/build/fuzz}

cd "$root"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target qordale_parse_fuzzer qordale_encoding_fuzzer

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/fuzz-artifacts"

# Each target runs for the given time over a copy of its corpus.
fuzz() {
  local target=$1 corpus=$2
  cp -r "$root/tests/fuzz/$corpus" "$scratch/$corpus"
  # libFuzzer reports every new input; keep that in a log and show only how it ended.
  local log=$build/$target.log
  if ! "$build/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-artifacts/" "$scratch/$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzzing $target found a fault; the input is in $build/fuzz-artifacts/"
    exit 1
  fi
  echo "$target:"
  grep -E '^(Done|stat::number_of_executed_units)' "$log" || tail -n 3 "$log"
}
fuzz qordale_parse_fuzzer corpus
fuzz qordale_encoding_fuzzer encoding-corpus
