// Checks of the memory functions that host/dos supplies, through real calls.
#pragma once

#include "tests/host/dos/programs/out_file.hpp"

namespace dostest {

void check_memory_functions(OutFile& out);

}  // namespace dostest
