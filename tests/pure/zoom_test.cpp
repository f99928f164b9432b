#include "browser/commands/zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace tallpine {
namespace {

struct ZoomCase {
    const char* name;
    double current;
    ZoomChange change;
    double expected;
};

const ZoomCase kZoomCases[] = {
    {"InFromNormal", 1.0, ZoomChange::In, 1.10},
    {"OutFromNormal", 1.0, ZoomChange::Out, 0.90},
    {"InFromBetweenStepsGoesToTheNextStepUp", 1.05, ZoomChange::In, 1.10},
    {"OutFromBetweenStepsGoesToTheNextStepDown", 1.05, ZoomChange::Out, 1.00},
    {"InFromAStepReportedWithRoundingMovesOn", 1.0999999, ZoomChange::In, 1.20},
    {"OutFromAStepReportedWithRoundingMovesOn", 0.9000001, ZoomChange::Out, 0.80},
    {"InStaysAtTheLargestStep", 3.0, ZoomChange::In, 3.0},
    {"OutStaysAtTheSmallestStep", 0.30, ZoomChange::Out, 0.30},
    {"InFromBeyondTheLargestComesBackToIt", 5.0, ZoomChange::In, 3.0},
    {"OutFromBelowTheSmallestComesBackToIt", 0.1, ZoomChange::Out, 0.30},
    {"NormalFromLarge", 2.4, ZoomChange::Normal, 1.0},
    {"NormalFromSmall", 0.5, ZoomChange::Normal, 1.0},
    {"ZeroCountsAsNormal", 0.0, ZoomChange::In, 1.10},
    {"NegativeCountsAsNormal", -2.0, ZoomChange::Out, 0.90},
    {"NotANumberCountsAsNormal", std::numeric_limits<double>::quiet_NaN(), ZoomChange::In, 1.10},
    {"InfinityCountsAsNormal", std::numeric_limits<double>::infinity(), ZoomChange::Out, 0.90},
};

class NextZoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(NextZoom, MovesOneStep) {
    const ZoomCase& c = GetParam();
    EXPECT_DOUBLE_EQ(nextZoom(c.current, c.change), c.expected);
}

INSTANTIATE_TEST_SUITE_P(, NextZoom, ::testing::ValuesIn(kZoomCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Zooming in from the smallest step visits every step once, in order, up to
// the largest; zooming out walks them back. A step the walk skips or repeats
// would be a level the user cannot reach.
TEST(ZoomSteps, InAndOutWalkEveryStepInOrder) {
    ASSERT_TRUE(std::is_sorted(kZoomSteps.begin(), kZoomSteps.end()));
    ASSERT_NE(std::find(kZoomSteps.begin(), kZoomSteps.end(), kNormalZoom), kZoomSteps.end());
    double level = kZoomSteps.front();
    for (std::size_t i = 1; i < kZoomSteps.size(); ++i) {
        level = nextZoom(level, ZoomChange::In);
        EXPECT_DOUBLE_EQ(level, kZoomSteps[i]);
    }
    for (std::size_t i = kZoomSteps.size() - 1; i-- > 0;) {
        level = nextZoom(level, ZoomChange::Out);
        EXPECT_DOUBLE_EQ(level, kZoomSteps[i]);
    }
}

}  // namespace
}  // namespace tallpine
