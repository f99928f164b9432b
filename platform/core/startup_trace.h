// Milestones of the start-up, for seeing where its time goes: with
// TALLPINE_STARTUP_TRACE set in the environment, each mark prints one line
// to the error output, the milliseconds since the process started, the
// processor time the process has used by then (all its threads), and what
// was reached ("tallpine: start-up 212.4 ms (180.2 ms of processor): main
// window built"). Without it a mark costs a test of a flag.
#pragma once

namespace tallpine {

void startupMark(const char* milestone);

}  // namespace tallpine
