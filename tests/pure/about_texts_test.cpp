// What the About window shows and where it sits.
#include <gtest/gtest.h>

#include <string>

#include "about/about_texts.h"
#include "product.h"

namespace tallpine {
namespace {

struct VersionCase {
    const char* name;
    int major, minor, revision;
    const char* label;
};

class VersionLabel : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionLabel, IsVersionAndThreeNumbersWithoutLeadingZeros) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(versionLabel(c.major, c.minor, c.revision), c.label);
}

constexpr VersionCase kVersionCases[] = {
    {"ThisRelease", 1, 0, 2, "Version 1.0.2"},
    {"TwoDigitRevision", 1, 0, 10, "Version 1.0.10"},
    {"TwoDigitMajorAndMinor", 12, 30, 0, "Version 12.30.0"},
};
INSTANTIATE_TEST_SUITE_P(Versions, VersionLabel, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VersionLabel, ThisBuildIsRelease102) {
    EXPECT_EQ(product::kVersionMajor, 1);
    EXPECT_EQ(product::kVersionMinor, 0);
    EXPECT_EQ(product::kVersionRevision, 2);
    EXPECT_EQ(productVersionLabel(), "Version 1.0.2");
}

TEST(AboutAddresses, LinksLeadToTheProductSite) {
    const std::string host = product::kHost;
    EXPECT_EQ(productSiteRoot(), "http://" + host);
    EXPECT_EQ(productPageAddress(), "http://" + host + "/tallpine/");
    if (host != "www.tallpine.example") GTEST_SKIP() << "built for another product host";
    EXPECT_EQ(productSiteRoot(), "http://www.tallpine.example");
    EXPECT_EQ(supportMailDocument(), "mailto:support@tallpine.example");
}

TEST(AboutTexts, TrademarkNoticeIsOneLineNamingProductAndMaker) {
    const std::string notice = trademarkNotice();
    EXPECT_EQ(notice, "Tallpine is a trademark of Norvale.");
    EXPECT_EQ(notice.find('\n'), std::string::npos);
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
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallpine
