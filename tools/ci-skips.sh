#!/usr/bin/env bash
# Lists what one ctest run skipped, and fails if it skipped anything: the tests that ctest
# counts as not run (a script's exit 77, a GoogleTest case's GTEST_SKIP), and the cases that a
# test's output names as skipped (tests/e2e/lib.sh's "skipped: CASE: why", a script's
# "skipped: why" before its exit 77, a "SKIPPED  what: why" line, GoogleTest's
# "[  SKIPPED ] Case" in a suite run as one test, node's "ok N - case # SKIP why" in the
# browser tests, whose own count leaves a skipped group out). CI runs it after every ctest
# run, so that no suite or case it relies on drops out unseen.
# Usage: ci-skips.sh BUILD-DIR CTEST-OUTPUT (what the ctest run printed, kept in a file)
set -euo pipefail
usage="usage: ci-skips.sh BUILD-DIR CTEST-OUTPUT"
build=${1:?$usage}
output=${2:?$usage}
log=$build/Testing/Temporary/LastTest.log
[ -r "$log" ] || { echo "ci-skips.sh: no ctest log in $build"; exit 1; }
[ -r "$output" ] || { echo "ci-skips.sh: no ctest output at $output"; exit 1; }

# The skips by design: a sanitizer build cannot run the lease case that unmounts /proc (the
# sanitizer's runtime reads it), and the release build runs that case; and a field-reader row
# by a vector way that the processor lacks (SSE2, AVX2), which nothing installed can give, and
# whose rules the scalar way's rows check all the same; and the browser tests' pictures, which
# are taken in Chromium alone.
accepted='^limits: skipped: .*: a sanitizer build needs /proc$'
accepted+='|^Fields/FieldTable\.[^ ]*_by_(sse2|avx2)( \(Skipped\))?: '
accepted+='|^web-[a-z]+: +ok [0-9]+ - the pictures of [^#]* # SKIP taken in Chromium$'

# One "TEST: what" line for each skip: ctest's own list of the tests that did not run, then
# every line of every test's output (the log keeps all of it) that names a skipped case.
skips=$(
  sed -n '/^The following tests did not run:/,/^$/s/^[[:space:]]*[0-9]* - \(.*\)$/\1: did not run/p' \
    "$output"
  awk '/^[0-9]+\/[0-9]+ Testing: / { test = $3 }
       /^(skipped: |SKIPPED  |\[  SKIPPED \] )/ && !/ listed below:$/ ||
       /^ *ok [0-9]+ - .* # SKIP/ { print test ": " $0 }' "$log"
)
if [ -z "$skips" ]; then
  echo "nothing skipped in $build"
  exit 0
fi
echo "SKIPPED in $build:"
sed 's/^/    /' <<<"$skips"
if grep -Evq "$accepted" <<<"$skips"; then
  echo "ci-skips.sh: $build skipped what CI relies on (above); install what it lacks or run as root"
  exit 1
fi
echo "    (each of them skipped by design: tools/ci-skips.sh says why)"
