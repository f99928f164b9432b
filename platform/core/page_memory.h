// How much memory the engine lets one page's process use. Without a limit a
// runaway page grows until the whole desktop swaps; with one, the engine
// first frees what it can (at a third and at half of the limit, its own
// defaults) and ends the process past the kill point, and the view shows
// that the page stopped.
#pragma once

#include <cstdint>

namespace tallpine {

// The limit for a machine with this much memory (MiB): a quarter of it, and
// never under 512 MiB, which a large page needs on a small machine.
std::uint64_t pageMemoryLimitMiB(std::uint64_t machineMiB);

// The process is ended at this multiple of the limit: three eighths of the
// machine's memory, so that two runaway pages together still leave the
// desktop a quarter of it.
inline constexpr double kPageMemoryKillThreshold = 1.5;

}  // namespace tallpine
