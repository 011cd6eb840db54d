#!/usr/bin/env bash
# tools/ci-skips.sh over real ctest runs of a one-test project: each kind of skip is listed
# and fails the check, a run without one passes, and the skip by design is let through.
. "$(dirname "$0")/../e2e/lib.sh" "$(dirname "$0")/../../tools/ci-skips.sh"
command -v ctest >/dev/null || { echo "skipped: no ctest"; exit 77; }

# checked NAME OUTPUT STATUS: ctest runs a test NAME that prints OUTPUT and exits with STATUS
# (77 counts as skipped), then the check; ./got holds what the check printed and its status.
checked() {
  mkdir -p project
  printf '%b' "$2" >project/output.txt
  cat >project/CMakeLists.txt <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(skips NONE)
enable_testing()
add_test(NAME $1 COMMAND sh -c "cat output.txt; exit $3")
set_tests_properties($1 PROPERTIES SKIP_RETURN_CODE 77 WORKING_DIRECTORY $PWD/project)
CMAKE
  cmake -S project -B b >/dev/null && ctest --test-dir b >ctest.out 2>&1
  "$TOOL" b ctest.out >got 2>&1
  echo "status $?" >>got
}

FAILS="ci-skips.sh: b skipped what CI relies on (above); install what it lacks or run as root"
# Each row: case | test name | its output | its status | what the check prints.
while IFS='|' read -r name test output status want; do
  begin "$name"
  checked "$test" "$output" "$status"
  expect_file got "$want" && pass
done <<ROWS
nothing skipped|e2e|ok    a case\n|0|nothing skipped in b\nstatus 0\n
a suite's exit 77|faults|skipped: needs root\n|77|SKIPPED in b:\n    faults (Skipped): did not run\n    faults: skipped: needs root\n$FAILS\nstatus 1\n
a case skipped inside a passing suite|limits|ok    one\nskipped: two: needs unshare\n|0|SKIPPED in b:\n    limits: skipped: two: needs unshare\n$FAILS\nstatus 1\n
a case's SKIPPED line|e2e|SKIPPED  a block device as PWRD: needs root\n|0|SKIPPED in b:\n    e2e: SKIPPED  a block device as PWRD: needs root\n$FAILS\nstatus 1\n
a GoogleTest case skipped in a suite run as one test|unit|[  SKIPPED ] Console.Draws (0 ms)\n[  SKIPPED ] 1 test, listed below:\n|0|SKIPPED in b:\n    unit: [  SKIPPED ] Console.Draws (0 ms)\n$FAILS\nstatus 1\n
a suite's exit 77 without a word|dos-smoke||77|SKIPPED in b:\n    dos-smoke (Skipped): did not run\n$FAILS\nstatus 1\n
the skip by design|limits|skipped: a lease, /proc not mounted: a sanitizer build needs /proc\n|0|SKIPPED in b:\n    limits: skipped: a lease, /proc not mounted: a sanitizer build needs /proc\n    (each of them skipped by design: tools/ci-skips.sh says why)\nstatus 0\n
the skip by design in another suite|faults|skipped: a lease: a sanitizer build needs /proc\n|0|SKIPPED in b:\n    faults: skipped: a lease: a sanitizer build needs /proc\n$FAILS\nstatus 1\n
a vector way the processor lacks|Fields/FieldTable.SplitsAndTakesValues/empty_data_by_avx2|[  SKIPPED ] Fields/FieldTable.SplitsAndTakesValues/empty_data_by_avx2 (0 ms)\n|77|SKIPPED in b:\n    Fields/FieldTable.SplitsAndTakesValues/empty_data_by_avx2 (Skipped): did not run\n    Fields/FieldTable.SplitsAndTakesValues/empty_data_by_avx2: [  SKIPPED ] Fields/FieldTable.SplitsAndTakesValues/empty_data_by_avx2 (0 ms)\n    (each of them skipped by design: tools/ci-skips.sh says why)\nstatus 0\n
the scalar way skipped|Fields/FieldTable.SplitsAndTakesValues/empty_data_by_scalar|[  SKIPPED ] Fields/FieldTable.SplitsAndTakesValues/empty_data_by_scalar (0 ms)\n|77|SKIPPED in b:\n    Fields/FieldTable.SplitsAndTakesValues/empty_data_by_scalar (Skipped): did not run\n    Fields/FieldTable.SplitsAndTakesValues/empty_data_by_scalar: [  SKIPPED ] Fields/FieldTable.SplitsAndTakesValues/empty_data_by_scalar (0 ms)\n$FAILS\nstatus 1\n
a browser test's group skipped|web-chromium|ok 1 - the corpus # SKIP no Linux build\n  ---\nok 2 - the screens\n|0|SKIPPED in b:\n    web-chromium: ok 1 - the corpus # SKIP no Linux build\n$FAILS\nstatus 1\n
a browser test's case skipped in a group|web-firefox|ok 1 - keys\n    ok 3 - F1 # SKIP no key\n|0|SKIPPED in b:\n    web-firefox:     ok 3 - F1 # SKIP no key\n$FAILS\nstatus 1\n
the pictures, taken in Chromium alone|web-firefox|ok 8 - the pictures of the README and docs/hosts.md # SKIP taken in Chromium\n|0|SKIPPED in b:\n    web-firefox: ok 8 - the pictures of the README and docs/hosts.md # SKIP taken in Chromium\n    (each of them skipped by design: tools/ci-skips.sh says why)\nstatus 0\n
ROWS

finish
