/*
 * Sets the page limit to a quarter of machine memory, with 512 as the floor: 8192 gives 2048, and
 * 1024 gives 512.
 */
#include "platform/core/page_memory.h"

#include <algorithm>

namespace tallpine {

std::uint64_t pageMemoryLimitMiB(std::uint64_t machineMiB) {
    constexpr std::uint64_t kSmallest = 512;
    return std::max<std::uint64_t>(machineMiB / 4, kSmallest);
}

}  // namespace tallpine
