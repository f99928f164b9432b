// What the About window shows and where it sits.
#include <gtest/gtest.h>

#include <string>

#include "about/about_texts.h"
#include "platform/core/product.h"

namespace tallpine {
namespace {

struct VersionCase {
    const char* name;
    int major, minor, revision;
    const char* label;
};

class VersionLabel : public ::testing::TestWithParam<VersionCase> {};

// versionLabel prints each number in plain decimal as given, so 1, 0, 10 gives "Version 1.0.10"
// and 12, 30, 0 gives "Version 12.30.0", with no padding.
TEST_P(VersionLabel, IsVersionAndThreeNumbersWithoutLeadingZeros) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(versionLabel(c.major, c.minor, c.revision), c.label);
}

constexpr VersionCase kVersionCases[] = {
    {"ThisRelease", 1, 0, 2, "Version 1.0.2"},
    {"TwoDigitRevision", 1, 0, 10, "Version 1.0.10"},
    {"TwoDigitMajorAndMinor", 12, 30, 0, "Version 12.30.0"},
};
// The lambda turns each row's name into the generated test's name, so row names must be distinct
// and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Versions, VersionLabel, ::testing::ValuesIn(kVersionCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Pins the build's product constants and checks that productVersionLabel joins them the same way
// versionLabel does.
TEST(VersionLabel, ThisBuildIsRelease102) {
    EXPECT_EQ(product::kVersionMajor, 1);
    EXPECT_EQ(product::kVersionMinor, 0);
    EXPECT_EQ(product::kVersionRevision, 2);
    EXPECT_EQ(productVersionLabel(), "Version 1.0.2");
}

// The first two checks hold for whatever host the build uses. The exact root and the support mail
// document are checked only when the build's host is the one named; for any other host the test
// stops as skipped after the first two checks.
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
    // find returning npos proves the notice contains no line break.
    EXPECT_EQ(notice.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tallpine
