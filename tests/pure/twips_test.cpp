// Twips and the one centring rule the windows share.
#include "platform/core/twips.h"

#include <gtest/gtest.h>

#include <string>

namespace tallpine {
namespace {

TEST(Twips, FifteenToAPixel) {
    EXPECT_EQ(twipsToPixels(17160), 1144);
    EXPECT_EQ(twipsToPixels(14), 0);
    EXPECT_EQ(pixelsToTwips(1144), 17160);
}

struct PlacementCase {
    const char* name;
    int screenWidth, screenHeight, windowWidth, windowHeight;
    int left, top;
};

class CentredPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CentredPlacement, PutsTheWindowInTheMiddleOfTheScreen) {
    const PlacementCase& c = GetParam();
    const Position p = centredPlacement(c.screenWidth, c.screenHeight, c.windowWidth, c.windowHeight);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
}

constexpr PlacementCase kPlacementCases[] = {
    {"EvenMargins", 1280, 1024, 440, 236, 420, 394},
    {"OddMarginRoundsDown", 1281, 1025, 440, 236, 420, 394},
    {"WindowFillsTheScreen", 440, 236, 440, 236, 0, 0},
    {"WindowLargerThanTheScreenOverhangsEvenly", 400, 200, 440, 240, -20, -20},
};
INSTANTIATE_TEST_SUITE_P(Screens, CentredPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine
