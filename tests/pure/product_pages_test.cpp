// Which failed loads get the program's own copy of a product page: only the
// product site's start, home and help pages, and only when no server gave a
// page of its own.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "browser/commands/help_addresses.h"
#include "browser/favorites/home_defaults.h"
#include "platform/core/product.h"
#include "platform/core/product_pages.h"

namespace tallpine {
namespace {

struct AddressCase {
    const char* name;
    const char* address;
    const char* productHost;
    std::optional<ProductPage> page;
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kHost = "www.tallpine.example";

const AddressCase kAddresses[] = {
    {"AffiliatePage", "http://www.tallpine.example/affiliates/?x=homepage&hp=basketball", kHost, ProductPage::Start},
    {"AffiliatePageOtherQuery", "http://www.tallpine.example/affiliates/?hp=basketball&x=homepage", kHost,
     ProductPage::Start},
    {"AffiliatePageNoQuery", "http://www.tallpine.example/affiliates/", kHost, ProductPage::Start},
    {"AffiliatePageWithFragment", "http://www.tallpine.example/affiliates/?x=homepage#top", kHost,
     ProductPage::Start},
    {"SiteRoot", "http://www.tallpine.example/", kHost, ProductPage::Start},
    {"SiteRootNoSlash", "http://www.tallpine.example", kHost, ProductPage::Start},
    {"HomeButtonPage", "http://www.tallpine.example/basketball.htm", kHost, ProductPage::Home},
    {"HomeButtonPageWithQuery", "http://www.tallpine.example/basketball.htm?ref=1", kHost, ProductPage::Home},
    {"HelpPage", "http://www.tallpine.example/tallpine/tallpinehelp.htm", kHost, ProductPage::Help},
    {"HttpsAndCapitalsInSchemeAndHost", "HTTPS://WWW.Tallpine.Example/basketball.htm", kHost, ProductPage::Home},
    {"PackagersOwnHost", "http://tallpine.org:8080/tallpine/tallpinehelp.htm", "tallpine.org:8080",
     ProductPage::Help},
    // Not product pages.
    {"OtherPageOfTheSite", "http://www.tallpine.example/tallpine/", kHost, std::nullopt},
    {"PathIsCaseSensitive", "http://www.tallpine.example/Basketball.htm", kHost, std::nullopt},
    {"AffiliateWithoutSlash", "http://www.tallpine.example/affiliates?x=homepage", kHost, std::nullopt},
    {"PathLonger", "http://www.tallpine.example/basketball.htm/more", kHost, std::nullopt},
    {"OtherHost", "http://www.example.com/basketball.htm", kHost, std::nullopt},
    {"HostThatEndsLikeIt", "http://evil.www.tallpine.example/basketball.htm", kHost, std::nullopt},
    {"HostThatStartsLikeIt", "http://www.tallpine.example.org/basketball.htm", kHost, std::nullopt},
    {"HostWithAnotherPort", "http://www.tallpine.example:81/basketball.htm", kHost, std::nullopt},
    {"ProductHostInTheQueryOnly", "http://www.example.com/?u=www.tallpine.example/basketball.htm", kHost,
     std::nullopt},
    {"DefaultHostUnderAPackagersHost", "http://www.tallpine.example/basketball.htm", "tallpine.org",
     std::nullopt},
    {"FileScheme", "file://www.tallpine.example/basketball.htm", kHost, std::nullopt},
    {"NoScheme", "www.tallpine.example/basketball.htm", kHost, std::nullopt},
    {"Empty", "", kHost, std::nullopt},
    {"NoProductHost", "http:///basketball.htm", "", std::nullopt},
};

class ProductPageAt : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ProductPageAt, NamesThePageOrNothing) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(productPageAt(c.address, c.productHost), c.page);
}

INSTANTIATE_TEST_SUITE_P(Addresses, ProductPageAt, ::testing::ValuesIn(kAddresses),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ShippedCopyFor, OnlyWhenNoServerGaveAPage) {
    const std::string start = startPageDefault();
    EXPECT_EQ(shippedCopyFor(start, LoadFailure::NoAnswer, product::kHost), ProductPage::Start);
    EXPECT_EQ(shippedCopyFor(start, LoadFailure::AnswerWithoutPage, product::kHost), ProductPage::Start);
    EXPECT_EQ(shippedCopyFor(start, LoadFailure::Other, product::kHost), std::nullopt);
    EXPECT_EQ(shippedCopyFor("http://www.example.com/", LoadFailure::NoAnswer, product::kHost), std::nullopt);
}

// The program's own default addresses are the ones that have copies.
TEST(ShippedCopyFor, CoversTheProgramsDefaultAddresses) {
    EXPECT_EQ(shippedCopyFor(startPageDefault(), LoadFailure::NoAnswer, product::kHost), ProductPage::Start);
    EXPECT_EQ(shippedCopyFor(homeButtonDefault(), LoadFailure::NoAnswer, product::kHost), ProductPage::Home);
    EXPECT_EQ(shippedCopyFor(helpAddress(), LoadFailure::NoAnswer, product::kHost), ProductPage::Help);
    EXPECT_EQ(shippedCopyFor("http://" + std::string(product::kHost) + "/", LoadFailure::NoAnswer,
                             product::kHost),
              ProductPage::Start);
}

}  // namespace
}  // namespace tallpine
