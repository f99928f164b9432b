#include "platform/core/list_steps.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tallpine {
namespace {

struct StepCase {
    const char* name;
    ListStep step;
    int current;
    int count;
    int landsOn;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

constexpr int kPage = 15;

// name, step, current row, rows in the list, row landed on
const StepCase kStepCases[] = {
    {"NextFromNoneIsFirst", ListStep::Next, -1, 5, 0},
    {"PreviousFromNoneIsLast", ListStep::Previous, -1, 5, 4},
    {"NextMovesDownOne", ListStep::Next, 2, 5, 3},
    {"PreviousMovesUpOne", ListStep::Previous, 2, 5, 1},
    {"NextStopsAtTheLast", ListStep::Next, 4, 5, 4},
    {"PreviousStopsAtTheFirst", ListStep::Previous, 0, 5, 0},
    {"PageDownMovesAPage", ListStep::PageDown, 3, 100, 18},
    {"PageUpMovesAPage", ListStep::PageUp, 40, 100, 25},
    {"PageDownStopsAtTheLast", ListStep::PageDown, 95, 100, 99},
    {"PageUpStopsAtTheFirst", ListStep::PageUp, 4, 100, 0},
    {"PageDownFromNoneIsFirst", ListStep::PageDown, -1, 100, 0},
    {"PageUpFromNoneIsLast", ListStep::PageUp, -1, 100, 99},
    {"FirstOfALongList", ListStep::First, 12345, 30000, 0},
    {"LastOfALongList", ListStep::Last, 3, 30000, 29999},
    {"LastFromNone", ListStep::Last, -1, 30000, 29999},
    {"OneRowList", ListStep::Next, 0, 1, 0},
    {"CurrentPastTheEndCountsAsNone", ListStep::Next, 7, 5, 0},
    {"EmptyListHasNoRow", ListStep::Next, -1, 0, -1},
    {"EmptyListHasNoLastRow", ListStep::Last, 3, 0, -1},
};

class RowAfterStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(RowAfterStep, LandsOnTheExpectedRow) {
    const StepCase& c = GetParam();
    EXPECT_EQ(rowAfterStep(c.step, c.current, c.count, kPage), c.landsOn);
}

INSTANTIATE_TEST_SUITE_P(Steps, RowAfterStep, ::testing::ValuesIn(kStepCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RowAfterStepPage, ANonPositivePageMovesOneRow) {
    EXPECT_EQ(rowAfterStep(ListStep::PageDown, 3, 10, 0), 4);
    EXPECT_EQ(rowAfterStep(ListStep::PageUp, 3, 10, -2), 2);
}

}  // namespace
}  // namespace tallpine
