#include "browser/shell/layout.h"

#include <gtest/gtest.h>

namespace tallpine {
namespace {

struct ResizeCase {
    const char* name;
    FollowingSizes previous;
    int innerWidth, innerHeight;
    int findBarHeight;  // 0: the find bar is closed
    FollowingSizes expected;
};

const ResizeCase kResizeCases[] = {
    // The design client area: the container runs from 1980 to 50 twips above
    // the bottom, the web view ends 455 twips above it.
    {"design_size", {}, 17160, 12030, 0, {17160, 10000, 17160, 9595, 17160, 9595}},
    {"large", {}, 38400, 21600, 0, {38400, 19570, 38400, 19165, 38400, 19165}},
    // Too short for the container: its height is refused and kept, the web
    // view is sized from what the container kept, widths still follow.
    {"very_small", {17160, 10000, 17160, 9595, 17160, 9595}, 600, 1500, 0, {600, 10000, 600, 9595, 600, 9595}},
    // Just tall enough for the container but not for the web view.
    {"container_only", {100, 100, 100, 100, 100, 100}, 900, 2330, 0, {900, 300, 900, 100, 900, 100}},
    // Minimised: nothing is wide or tall enough; every size stays.
    {"zero", {1, 2, 3, 4, 5, 6}, 0, 0, 0, {0, 2, 0, 4, 0, 4}},
    // The open find bar comes out of the web view's height and sits right
    // below it; the container keeps its size (no control of the design
    // moves).
    {"find_bar_design_size", {}, 17160, 12030, kFindBarHeight, {17160, 10000, 17160, 9190, 17160, 9190}},
    {"find_bar_large", {}, 38400, 21600, kFindBarHeight, {38400, 19570, 38400, 18760, 38400, 18760}},
    // Room for the web view alone, not for the bar as well: the web view
    // keeps its last height and the bar sits below that.
    {"find_bar_without_room", {900, 300, 900, 100, 900, 100}, 900, 2800, kFindBarHeight,
     {900, 770, 900, 100, 900, 100}},
};

class Resize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(Resize, FollowsTheClientArea) {
    const ResizeCase& c = GetParam();
    const FollowingSizes s = resizeLayout(c.previous, c.innerWidth, c.innerHeight, c.findBarHeight);
    EXPECT_EQ(s.pictureWidth, c.expected.pictureWidth);
    EXPECT_EQ(s.pictureHeight, c.expected.pictureHeight);
    EXPECT_EQ(s.webWidth, c.expected.webWidth);
    EXPECT_EQ(s.webHeight, c.expected.webHeight);
    EXPECT_EQ(s.tabWidth, c.expected.tabWidth);
    EXPECT_EQ(s.findBarTop, c.expected.findBarTop);
}

INSTANTIATE_TEST_SUITE_P(Layout, Resize, ::testing::ValuesIn(kResizeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Placement, CentredAndRaisedBy85Twips) {
    const Position p = mainWindowPlacement(19200, 14400, 17160, 12420);
    EXPECT_EQ(p.left, 1020);
    EXPECT_EQ(p.top, 990 - 85);
}

TEST(Placement, PartlyOffAScreenSmallerThanTheWindow) {
    const Position p = mainWindowPlacement(12000, 9000, 17160, 12420);
    EXPECT_EQ(p.left, -2580);
    EXPECT_EQ(p.top, -1710 - 85);
}

// The window is placed by its outer size. Placing it by its client size put
// a window with a title bar half a title bar too low and half a border too
// far right.
struct FramedCase {
    const char* name;
    FrameExtents frame;  // twips
    Position expected;
};

const FramedCase kFramedCases[] = {
    // No window manager: the outer size is the client size.
    {"no_frame", {}, {1020, 990 - 85}},
    // A 25-pixel title bar and 1-pixel borders (375 and 15 twips).
    {"title_bar_and_borders", {15, 15, 375, 15}, {1020 - 15, 990 - 195 - 85}},
    // Only a title bar: the window goes up by half of it, not sideways.
    {"title_bar_only", {0, 0, 300, 0}, {1020, 990 - 150 - 85}},
    // A frame on one side only shifts the window by half of it.
    {"left_border_only", {60, 0, 0, 0}, {1020 - 30, 990 - 85}},
};

void PrintTo(const FramedCase& c, std::ostream* os) { *os << c.name; }

class Framed : public ::testing::TestWithParam<FramedCase> {};

TEST_P(Framed, CentresTheOuterWindow) {
    const FramedCase& c = GetParam();
    const Position p = mainWindowPlacement(19200, 14400, 17160, 12420, c.frame);
    EXPECT_EQ(p.left, c.expected.left);
    EXPECT_EQ(p.top, c.expected.top);
}

INSTANTIATE_TEST_SUITE_P(Placement, Framed, ::testing::ValuesIn(kFramedCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Placement, FrameInPixelsBecomesTwips) {
    constexpr FrameExtents f = pixelsToTwips(FrameExtents{1, 2, 25, 3});
    EXPECT_EQ(f.left, 15);
    EXPECT_EQ(f.right, 30);
    EXPECT_EQ(f.top, 375);
    EXPECT_EQ(f.bottom, 45);
}

}  // namespace
}  // namespace tallpine
