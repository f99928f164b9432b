#include "platform/core/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace tallpine {

namespace {

// The steady clock is the kernel's monotonic clock, which counts from boot.
double monotonicMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// When this process started, on the same clock: field 22 of
// /proc/self/stat, in clock ticks (always 100 a second in that file) since
// the machine started.
double processStartMs() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return monotonicMs();
    std::size_t at = close + 2;
    for (int field = 3; field < 22 && at != std::string::npos; ++field) at = line.find(' ', at) + 1;
    const double ticks = std::strtod(line.c_str() + at, nullptr);
    return ticks * 10.0;
}

// The processor time this process has used so far, all its threads.
double processorMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

void startupMark(const char* milestone) {
    static const bool on = [] {
        const char* value = std::getenv("TALLPINE_STARTUP_TRACE");
        return value && *value;
    }();
    if (!on) return;
    static const double start = processStartMs();
    std::fprintf(stderr, "tallpine: start-up %.1f ms (%.1f ms of processor): %s\n", monotonicMs() - start,
                 processorMs(), milestone);
}

}  // namespace tallpine
