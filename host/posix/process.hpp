// The POSIX host's start-up pieces that its own tests reach.
#pragma once

namespace host::posix {

// Keeps the standard streams' numbers from being taken by a file that the tool opens, when
// the process was started with one of them closed: a closed input then reads as ended, and a
// closed output refuses every write. Called first, before anything is opened.
void keep_standard_streams();

}  // namespace host::posix
