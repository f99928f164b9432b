// The memory a page's process may use, in proportion to the machine's.
#include "platform/core/page_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tallpine {
namespace {

struct LimitCase {
    const char* name;
    std::uint64_t machineMiB;
    std::uint64_t limitMiB;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class PageMemoryLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PageMemoryLimit, IsAQuarterOfTheMachineAndNeverTooSmallForALargePage) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(pageMemoryLimitMiB(c.machineMiB), c.limitMiB);
    // Where the engine ends the process: less than half the machine's
    // memory, wherever the machine has more than the smallest limit allows.
    const double killedAt = static_cast<double>(c.limitMiB) * kPageMemoryKillThreshold;
    if (c.machineMiB >= 2048) {
        EXPECT_LT(killedAt, static_cast<double>(c.machineMiB) / 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , PageMemoryLimit,
    ::testing::ValuesIn(std::vector<LimitCase>{
        // name, machine's memory (MiB), the limit (MiB)
        {"Laptop8GiB", 8192, 2048},
        {"Desktop32GiB", 32768, 8192},
        {"Small2GiB", 2048, 512},
        {"Tiny1GiB", 1024, 512},
        {"Unknown", 0, 512},
    }),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine
