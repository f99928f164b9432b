// Twips and the one centring rule the windows share.
#include "platform/core/twips.h"

#include <gtest/gtest.h>

#include <ostream>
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

// By the outer size: the frame's corner, so that the frame and its title
// bar are centred, not the client area inside them.
struct FramedCase {
    const char* name;
    int screenWidth, screenHeight, clientWidth, clientHeight;
    FrameExtents frame;
    int left, top;
};
void PrintTo(const FramedCase& c, std::ostream* os) { *os << c.name; }

class CentredByFrame : public ::testing::TestWithParam<FramedCase> {};

TEST_P(CentredByFrame, CentresTheFrameNotTheClientArea) {
    const FramedCase& c = GetParam();
    const Position p = centredPlacement(c.screenWidth, c.screenHeight, c.clientWidth, c.clientHeight, c.frame);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
}

constexpr FramedCase kFramedCases[] = {
    // name, screen, client area, frame (left, right, top, bottom), corner
    {"NoFrameIsTheClientArea", 1280, 1024, 440, 236, {}, 420, 394},
    // A 24-pixel title bar and 1-pixel borders: the corner goes up by half
    // the title bar and the bottom border, left by half the side borders.
    {"TitleBarAndBorders", 1280, 1024, 440, 236, {1, 1, 24, 1}, 419, 381},
    {"UnevenSides", 1280, 1024, 440, 236, {4, 0, 30, 6}, 418, 376},
    {"FramedLargerThanTheScreen", 440, 236, 440, 236, {2, 2, 20, 2}, -2, -11},
};
INSTANTIATE_TEST_SUITE_P(Screens, CentredByFrame, ::testing::ValuesIn(kFramedCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine
