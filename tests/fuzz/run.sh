#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a bounded time over a copy of
# its seed corpus. Usage: run.sh [SECONDS-EACH] [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=${2:-build-fuzz}
CXX=clang++ cmake -S . -B "$build" -DTIERSYNC_FUZZ=ON -DTIERSYNC_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j >/dev/null
work=$(mktemp -d /tmp/tiersync-fuzz-XXXXXX)
trap 'rm -rf "$work"' EXIT
for h in records keys paths blocks; do
  mkdir -p "$work/$h"
  cp tests/fuzz/corpus/$h/* "$work/$h/"
  echo "fuzz_$h for $seconds s"
  "$build/tests/fuzz/fuzz_$h" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=128 \
    -artifact_prefix="$work/crash-$h-" -print_final_stats=1 "$work/$h" 2>"$work/$h.log" || {
    tail -40 "$work/$h.log"; echo "fuzz_$h failed"; exit 1; }
  grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$work/$h.log" | tail -2
done
echo "fuzzing clean"
