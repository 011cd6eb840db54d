#!/usr/bin/env bash
# Static analysis: clang-tidy with the checks in .clang-tidy over the Linux build, the Windows
# build and the DOS build, each file with the flags its build compiles it with, and cppcheck.
# Any finding fails. The Windows build needs MinGW-w64 (g++-mingw-w64-x86-64-posix), the DOS
# build g++ with -m16 (gcc-multilib g++-multilib).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-analyze}
mingw=x86_64-w64-mingw32-g++-posix
if ! command -v "$mingw" >/dev/null; then
  echo "analyze.sh: $mingw is missing; install g++-mingw-w64-x86-64-posix" >&2
  exit 1
fi
jobs=$(nproc)
failed=0
# tidy DATABASE_DIR FILE...: clang-tidy over the files, the findings added to the log; all
# three builds are checked before a failure ends the run.
tidy() {
  local db=$1
  shift
  echo "clang-tidy on $# files ($db)"
  printf '%s\n' "$@" | xargs -P "$jobs" -n 1 clang-tidy -p "$db" --quiet 2>&1 |
    { grep -v '^[0-9]* warnings\( and [0-9]* errors\?\)\? generated' || true; } |
    tee -a "$build/tidy.log" || failed=1
}

cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTIERSYNC_TESTS=OFF >/dev/null
: >"$build/tidy.log"
tidy "$build" core/*.cpp app/*.cpp convert/*.cpp host/common/*.cpp host/posix/*.cpp

# The cross builds compile with GCC; clang-tidy parses with clang, so each compile command gets
# clang's name for the target, and clang's flag where GCC's has another name (tools/clang-db.py).
# Every file that build compiles: the core too, since what each host's headers declare and its
# types (Windows' 32-bit long, the DOS build's 32-bit size_t and no thread-safe statics) are
# part of what is checked.
cross() {  # cross BUILD_DIR TOOLCHAIN: configures a cross build for its compile commands
  cmake --no-warn-unused-cli -S . -B "$1" --toolchain "$2" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DTIERSYNC_TESTS=OFF >/dev/null
}
cross "$build/windows" cmake/mingw-w64-x86_64.cmake
mapfile -t files < <(python3 tools/clang-db.py "$build/windows/compile_commands.json" \
  "$build/windows/clang/compile_commands.json" --target=x86_64-w64-mingw32 --include-from "$mingw")
tidy "$build/windows/clang" "${files[@]}"

cross "$build/dos" cmake/dos-i386.cmake
# clang spells GCC's -mpreferred-stack-boundary=2 (4-byte stack slots) as -mstack-alignment=4;
# -fno-tree-loop-distribute-patterns (mem.cpp) names a GCC pass clang does not have.
mapfile -t files < <(python3 tools/clang-db.py "$build/dos/compile_commands.json" \
  "$build/dos/clang/compile_commands.json" --target=i386-pc-linux-gnu --include-from "g++ -m16" \
  --drop=-mpreferred-stack-boundary=2 --add=-mstack-alignment=4 \
  --drop=-fno-tree-loop-distribute-patterns)
tidy "$build/dos/clang" "${files[@]}"

if [ $failed = 1 ] || grep -qE 'warning:|error:' "$build/tidy.log"; then
  echo "clang-tidy: findings"
  exit 1
fi
echo "cppcheck"
cppcheck --enable=warning,performance,portability,style --suppress=useStlAlgorithm \
  --inline-suppr --error-exitcode=1 --std=c++20 --quiet -I . -I host/posix core app convert host
echo "analysis clean"
