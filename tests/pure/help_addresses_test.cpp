// The Help menu's fixed addresses and the maker's mail addresses behind them.
#include <gtest/gtest.h>

#include <string>

#include "about/maker.h"
#include "browser/commands/help_addresses.h"
#include "platform/core/product.h"

namespace tallpine {
namespace {

// The product host these tests expect by default. Checks that spell out literal addresses are
// skipped when product::kHost is different.
constexpr std::string_view kDefaultHost = "www.tallpine.example";

TEST(DonationAddress, IsThePaymentRequestWithTheTenParametersInOrder) {
    EXPECT_EQ(donationAddress("www.tallpine.example"),
              "https://www.paypal.com/xclick/business=donate%40tallpine.example"
              "&item_name=Tallpine+Donation&item_number=Tallpine+Donation&amount=10.00"
              "&image_url=http%3A//www.tallpine.example/norvaleb.gif"
              "&no_shipping=1&no_note=1&tax=0&currency_code=USD&lc=US");
}

TEST(DonationAddress, FollowsTheProductHostInTheLogoAndTheMailDomain) {
    EXPECT_EQ(donationAddress("tallpine.test:8080"),
              "https://www.paypal.com/xclick/business=donate%40tallpine.test"
              "&item_name=Tallpine+Donation&item_number=Tallpine+Donation&amount=10.00"
              "&image_url=http%3A//tallpine.test:8080/norvaleb.gif"
              "&no_shipping=1&no_note=1&tax=0&currency_code=USD&lc=US");
}

TEST(DonationAddress, ParametersFollowThePathDirectlyWithNoQueryMark) {
    const std::string address = donationAddress();
    EXPECT_EQ(address.find('?'), std::string::npos);
    // rfind with position 0 can only match at the start, so this checks that the address begins
    // with this prefix.
    EXPECT_EQ(address.rfind("https://www.paypal.com/xclick/business=", 0), 0u);
    // Only the scheme's colon inside image_url is encoded; the at-sign is
    // never sent raw.
    EXPECT_EQ(address.find('@'), std::string::npos);
}

TEST(DonationAddress, ThisBuildUsesItsProductHost) {
    // With no argument, donationAddress must use product::kHost.
    EXPECT_EQ(donationAddress(), donationAddress(product::kHost));
}

TEST(HelpAddress, IsTheHelpPageOnTheProductSite) {
    EXPECT_EQ(helpAddress(), std::string("http://") + product::kHost + "/tallpine/tallpinehelp.htm");
    // The host-independent check above runs in every build; only the literal address below is
    // skipped for another host.
    if (product::kHost != kDefaultHost) GTEST_SKIP() << "built for another product host";
    EXPECT_EQ(helpAddress(), "http://www.tallpine.example/tallpine/tallpinehelp.htm");
}

struct DomainCase {
    const char* name;
    const char* host;
    const char* domain;
};

class MakerMailDomain : public ::testing::TestWithParam<DomainCase> {};

TEST_P(MakerMailDomain, ComesFromTheProductHost) {
    EXPECT_EQ(makerMailDomain(GetParam().host), GetParam().domain);
    // makerMailAddress is the local part, "@", and that same domain.
    EXPECT_EQ(makerMailAddress("support", GetParam().host), std::string("support@") + GetParam().domain);
}

constexpr DomainCase kDomainCases[] = {
    {"WwwHostDropsItsPrefix", "www.tallpine.example", "tallpine.example"},
    {"BareHostIsTheDomain", "tallpine.example", "tallpine.example"},
    {"PortIsNotPartOfTheDomain", "www.tallpine.test:8080", "tallpine.test"},
    {"WwwInsideTheNameIsKept", "wwwtallpine.example", "wwwtallpine.example"},
};
INSTANTIATE_TEST_SUITE_P(Hosts, MakerMailDomain, ::testing::ValuesIn(kDomainCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MakerMail, SupportAddressOfThisBuild) {
    // The support address must be built the same way as any maker address for this build's product
    // host.
    EXPECT_EQ(supportMailAddress(), makerMailAddress("support", product::kHost));
    if (product::kHost != kDefaultHost) GTEST_SKIP() << "built for another product host";
    EXPECT_EQ(supportMailAddress(), "support@tallpine.example");
}

}  // namespace
}  // namespace tallpine
