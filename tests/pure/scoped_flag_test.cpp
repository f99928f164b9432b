// The scope guard for the "the program is doing this itself" flags.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/scoped_flag.h"

namespace tallpine {
namespace {

TEST(ScopedFlag, SetForTheScopeAndClearedAfter) {
    bool flag = false;
    {
        ScopedFlag guard(flag);
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(flag);
}

TEST(ScopedFlag, PutBackWhenTheScopeEndsByAnException) {
    bool flag = false;
    EXPECT_THROW(
        {
            ScopedFlag guard(flag);
            throw std::runtime_error("a step failed");
        },
        std::runtime_error);
    EXPECT_FALSE(flag);
}

// An inner guard leaves the flag as the outer one set it, not cleared.
TEST(ScopedFlag, NestedGuardsRestoreTheValueTheyFound) {
    bool flag = false;
    {
        ScopedFlag outer(flag);
        {
            ScopedFlag inner(flag);
            EXPECT_TRUE(flag);
        }
        EXPECT_TRUE(flag);
        try {
            ScopedFlag failing(flag);
            throw 1;
        } catch (int) {
        }
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(flag);
}

}  // namespace
}  // namespace tallpine
