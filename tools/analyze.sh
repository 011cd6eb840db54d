#!/usr/bin/env bash
# Static analysis: clang-tidy with the checks in .clang-tidy, and cppcheck. Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-analyze}
cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTIERSYNC_TESTS=OFF >/dev/null
# The Windows and DOS host files need their own headers and flags: they are checked by their own builds.
sources=(core/*.cpp app/*.cpp convert/*.cpp host/*.cpp host/posix/*.cpp)
echo "clang-tidy on ${#sources[@]} files"
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1 |
  { grep -v '^[0-9]* warnings generated' || true; } | tee "$build/tidy.log"
if grep -qE 'warning:|error:' "$build/tidy.log"; then echo "clang-tidy: findings"; exit 1; fi
echo "cppcheck"
cppcheck --enable=warning,performance,portability,style --suppress=useStlAlgorithm \
  --inline-suppr --error-exitcode=1 --std=c++20 --quiet -I . core app convert host
echo "analysis clean"
