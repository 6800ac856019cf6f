// A desktop session that ends (SIGHUP, then SIGTERM), a "kill" (SIGTERM) or a terminal's Ctrl+C
// (SIGINT): nobody is there to answer a question, so the program ends at once, whatever is open,
// after handing its unsaved record and its preferences to disk.
#pragma once

#include <functional>

namespace velmaro {

// How long the program may take to end after such a signal before it is ended without waiting.
inline constexpr int kTerminationGraceMilliseconds = 800;

// On SIGTERM, SIGINT or SIGHUP runs endSession on the event loop's thread, then leaves every event
// loop (an open dialog returns as if cancelled, and no new one waits for an answer) so exec()
// returns 0. Should anything still hold the program kTerminationGraceMilliseconds later, the
// process ends with exit code 0 regardless.
void endOnTerminationSignals(std::function<void()> endSession);

} // namespace velmaro
