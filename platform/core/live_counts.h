// Counts of the program's own live objects of a few kinds, for finding leaks
// over a long session: the benchmark's soak reads them (with the widget tree
// and the address list) through the counts report, see
// platform/counts_report.h. Counting is a relaxed atomic add, cheap enough to
// stay on in every build.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>

namespace tallpine {

enum class Counted : std::size_t {
    SignalConnection,  // a connection held by a SignalHandler
    MainLoopSource,    // an idle or timeout source the program has pending
    Download,          // a download in progress or in the Downloads window
    PermissionRequest, // a page's question waiting for the user
    kCount,
};

inline constexpr std::array<std::string_view, static_cast<std::size_t>(Counted::kCount)> kCountedNames = {
    "signal_connections", "main_loop_sources", "downloads", "permission_requests"};

namespace detail {
inline std::array<std::atomic<long>, static_cast<std::size_t>(Counted::kCount)> liveCounts{};
}

inline void countUp(Counted kind) {
    detail::liveCounts[static_cast<std::size_t>(kind)].fetch_add(1, std::memory_order_relaxed);
}
inline void countDown(Counted kind) {
    detail::liveCounts[static_cast<std::size_t>(kind)].fetch_sub(1, std::memory_order_relaxed);
}
inline long liveCount(Counted kind) {
    return detail::liveCounts[static_cast<std::size_t>(kind)].load(std::memory_order_relaxed);
}

// One live object of its kind, for as long as it lives (copies count too).
template <Counted kind>
class LiveCounted {
public:
    LiveCounted() { countUp(kind); }
    LiveCounted(const LiveCounted&) { countUp(kind); }
    LiveCounted& operator=(const LiveCounted&) = default;
    ~LiveCounted() { countDown(kind); }
};

}  // namespace tallpine
