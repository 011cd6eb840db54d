// Named checks in a test program's report: "ok NAME" or "FAIL NAME", one line each, so that
// the script that reads the report can list what failed.
#pragma once

#include "tests/host/dos/programs/out_file.hpp"

namespace dostest {

// Writes the line and gives back the outcome, so a caller can stop after a failed step.
inline bool check(OutFile& out, const char* name, bool passed) {
  out.text(passed ? "ok " : "FAIL ").text(name).line();
  return passed;
}

}  // namespace dostest
