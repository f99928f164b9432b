// The product site's pages when the site does not answer, in the real
// program: a first start offline shows the program's own start page under
// the designed address, and so do Home and Help; a reachable site, or a
// proxy answering with an error page of its own, shows what it sent.
#include <functional>

#include "browser/commands/help_addresses.h"
#include "browser/commands/product_pages.h"
#include "browser/favorites/home_defaults.h"
#include "platform/error_pages.h"
#include "tests/e2e/harness.h"
#include "tests/support/loopback_ports.h"

namespace tallpine::testing {
namespace {

using namespace std::chrono_literals;

std::string captionFor(std::string_view title) { return "Tallpine - " + std::string(title); }

std::string state(AppUi& ui) {
    return "caption '" + ui.caption() + "', address bar '" + ui.text("Location:") + "', panels '" +
           ui.text("Status 1") + "' '" + ui.text("Status 2") + "'";
}

// The page is in and done under this address, with this title.
bool shows(AppUi& ui, const std::string& address, std::string_view title) {
    return ui.caption() == captionFor(title) && ui.text("Location:") == address && ui.text("Status 1") == "Got it" &&
           ui.text("Status 2") == address;
}

// How the product site fails to answer.
struct Unreachable {
    const char* name;
    std::function<std::vector<std::string>()> environment;
};
void PrintTo(const Unreachable& c, std::ostream* os) { *os << c.name; }

const Unreachable kUnreachable[] = {
    // Past the proxy, the reserved name is looked up and not found.
    {"HostNotFound", [] { return std::vector<std::string>{"no_proxy=www.tallpine.example"}; }},
    // The way out refuses the connection.
    {"ConnectionRefused",
     [] {
         const std::string refused = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/";
         return std::vector<std::string>{"http_proxy=" + refused, "HTTP_PROXY=" + refused};
     }},
};

using ProductSite = EndToEnd;

class ProductSiteUnreachable : public EndToEnd, public ::testing::WithParamInterface<Unreachable> {};

TEST_P(ProductSiteUnreachable, FirstStartShowsTheProgramsStartPageUnderTheDesignedAddress) {
    AppUi& ui = start(GetParam().environment());
    const std::string address = startPageDefault();
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, address, kStartPageTitle); }, 30s)) << state(ui);
    EXPECT_NE(ui.caption(), captionFor(kFailedPageTitle));
    // The page loads nothing from anywhere.
    EXPECT_EQ(proxy.requests().size(), 0u);
}

TEST_P(ProductSiteUnreachable, HomeAndHelpShowTheirCopiesAndBackReturnsToTheHelpCopy) {
    AppUi& ui = start(GetParam().environment());
    ASSERT_TRUE(ui.waitUntil([&] { return shows(ui, startPageDefault(), kStartPageTitle); }, 30s)) << state(ui);

    ASSERT_TRUE(ui.activateMenu({"Help", "Tallpine Help"}));
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, helpAddress(), kHelpPageTitle); }, 30s)) << state(ui);

    ASSERT_TRUE(ui.clickButton("Home"));
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, homeButtonDefault(), kStartPageTitle); }, 30s)) << state(ui);

    ASSERT_TRUE(ui.clickButton("Back"));
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, helpAddress(), kHelpPageTitle); }, 30s)) << state(ui);
    EXPECT_EQ(proxy.requests().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(, ProductSiteUnreachable, ::testing::ValuesIn(kUnreachable),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ProductSite, AReachableProductSiteShowsItsOwnStartPage) {
    AppUi& ui = start();
    const std::string address = startPageDefault();
    EXPECT_TRUE(proxy.waitFor(address));
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, address, RecordingProxy::titleFor(address)); })) << state(ui);
}

TEST_F(ProductSite, AProxysOwnErrorPageForTheProductSiteIsShown) {
    const std::string address = startPageDefault();
    proxy.serve(address, {.title = "",
                          .body = "<html><head><title>Proxy: the site is down</title></head><body>502</body></html>",
                          .contentType = "text/html",
                          .status = 502,
                          .location = ""});
    AppUi& ui = start();
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, address, "Proxy: the site is down"); })) << state(ui);
}

}  // namespace
}  // namespace tallpine::testing
