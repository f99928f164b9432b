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

// Past the proxy, the product host is looked up and not found; every other
// site goes through the recording proxy.
const std::vector<std::string> kProductHostNotFound{"no_proxy=www.tallpine.example"};

// A link of the shipped start page and the address it was designed to open.
struct StartPageLink {
    const char* name;
    const char* caption;
    const char* address;
};
void PrintTo(const StartPageLink& c, std::ostream* os) { *os << c.name; }

const StartPageLink kStartPageLinks[] = {
    // An item of the "NBA Teams" submenu.
    {"DirectoryEntry", "Chicago Bulls", "http://www.nba.com/bulls/"},
    // The second site tab.
    {"SiteTab", "ESPN - NBA", "http://espn.go.com/nba/index"},
};

class ShippedStartPageLink : public EndToEnd, public ::testing::WithParamInterface<StartPageLink> {
protected:
    // Top-level windows of the program mapped so far, menus and tooltips
    // aside.
    std::size_t windowsMapped() const {
        std::size_t n = 0;
        for (const WindowEvent& e : display.windowEventsOf(app.pid()))
            if (e.kind == WindowEvent::Mapped && !e.overrideRedirect) ++n;
        return n;
    }
};

TEST_P(ShippedStartPageLink, OpensItsDesignedAddressInTheSameViewAndBackReturnsToTheCopy) {
    const std::string address = GetParam().address;
    AppUi& ui = start(kProductHostNotFound);
    ASSERT_TRUE(ui.waitUntil([&] { return shows(ui, startPageDefault(), kStartPageTitle); }, 30s)) << state(ui);

    const Element link = ui.waitFind(Role::Link, GetParam().caption);
    ASSERT_TRUE(link) << "no link '" << GetParam().caption << "' on the start page";
    const std::size_t windowsBefore = windowsMapped();
    ASSERT_TRUE(link.click());
    ASSERT_TRUE(proxy.waitFor(address)) << state(ui);
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, address, RecordingProxy::titleFor(address)); }, 30s))
        << state(ui);
    // That one address and nothing else: the copy itself loads nothing.
    EXPECT_EQ(proxy.urls(), std::vector<std::string>{address});
    // Opened in the main window itself: no window of its own came up.
    EXPECT_EQ(windowsMapped(), windowsBefore);

    ASSERT_TRUE(ui.clickButton("Back"));
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, startPageDefault(), kStartPageTitle); }, 30s)) << state(ui);
}

INSTANTIATE_TEST_SUITE_P(, ShippedStartPageLink, ::testing::ValuesIn(kStartPageLinks),
                         [](const auto& row) { return std::string(row.param.name); });

// The footers lead from one copy to the other while the site is away.
TEST_F(ProductSite, TheCopiesFootersLeadToEachOther) {
    AppUi& ui = start(kProductHostNotFound);
    ASSERT_TRUE(ui.waitUntil([&] { return shows(ui, startPageDefault(), kStartPageTitle); }, 30s)) << state(ui);

    const Element toHelp = ui.waitFind(Role::Link, "Tallpine Help");
    ASSERT_TRUE(toHelp);
    ASSERT_TRUE(toHelp.click());
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, "http://www.tallpine.example/tallpine/tallpinehelp.htm",
                                                kHelpPageTitle); }, 30s))
        << state(ui);

    const Element toStart = ui.waitFind(Role::Link, "Basketball Start Page");
    ASSERT_TRUE(toStart);
    ASSERT_TRUE(toStart.click());
    EXPECT_TRUE(ui.waitUntil([&] {
        return shows(ui, "http://www.tallpine.example/affiliates/?x=homepage&hp=basketball", kStartPageTitle);
    }, 30s)) << state(ui);
    EXPECT_EQ(proxy.requests().size(), 0u);
}

// A product site that takes the request and never answers: when the load
// limit (shortened here; the program's own is a minute) runs out, the copy
// shows under the address that was asked for, not the failed-load page.
TEST_F(ProductSite, ASilentProductSiteGetsTheCopyWhenTheLoadLimitRunsOut) {
    ServedPage silent;
    silent.neverAnswer = true;
    proxy.serve(startPageDefault(), silent);
    proxy.serve(helpAddress(), silent);
    AppUi& ui = start({"TALLPINE_LOAD_TIMEOUT_MS=1500"});
    ASSERT_TRUE(proxy.waitFor(startPageDefault()));
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, startPageDefault(), kStartPageTitle); }, 30s)) << state(ui);

    ASSERT_TRUE(ui.activateMenu({"Help", "Tallpine Help"}));
    ASSERT_TRUE(proxy.waitFor(helpAddress()));
    EXPECT_TRUE(ui.waitUntil([&] { return shows(ui, helpAddress(), kHelpPageTitle); }, 30s)) << state(ui);
    EXPECT_EQ(proxy.urls(), (std::vector<std::string>{startPageDefault(), helpAddress()}));
}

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
