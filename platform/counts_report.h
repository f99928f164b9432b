// A report of what the program holds, for finding leaks over a long
// session: with TALLPINE_COUNTS_FILE set in the environment, the program
// writes to that file, each time it gets SIGUSR1, one "name value" line
// each: its windows and widgets (internal children included), the rows of
// its lists (the address list grows by one a surf, by design), and its own
// live objects (platform/core/live_counts.h). Without the variable nothing
// is installed and SIGUSR1 keeps its default meaning. The benchmark's soak
// reads it.
#pragma once

#include <string>

namespace tallpine {

void installCountsReport();

// The report's text, as written to the file.
std::string countsReport();

}  // namespace tallpine
