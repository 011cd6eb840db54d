// What the core offers the host: the one entry that ends the run on a request to end (a
// terminating signal on POSIX, a close or shutdown of the console on Windows). A host's own
// waits call it when a request arrives; a file call that a request cuts short returns with
// ended set, and its caller calls it once its state is whole. The ending closes the files as
// the normal end does, hands the console back and ends the process as the request asks.
#pragma once

namespace host {

// Ends the run for the pending request. Never returns while a run is active; with no run
// (or once the ending holds requests) it returns, and the caller goes on.
void end_on_request();

}  // namespace host
