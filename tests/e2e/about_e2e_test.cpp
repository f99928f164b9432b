// The Help menu and the About window, in the real program: what the engine is
// asked for, and the About window as the display and a screen reader see it.
#include "platform/error_pages.h"
#include "tests/e2e/harness.h"

namespace tallpine::testing {
namespace {

using namespace std::chrono_literals;

// The addresses as this build makes them for its default product host,
// www.tallpine.example.
constexpr const char* kDonationAddress =
    "https://www.paypal.com/xclick/business=donate%40tallpine.example"
    "&item_name=Tallpine+Donation&item_number=Tallpine+Donation&amount=10.00"
    "&image_url=http%3A//www.tallpine.example/norvaleb.gif"
    "&no_shipping=1&no_note=1&tax=0&currency_code=USD&lc=US";
constexpr const char* kHelpAddress = "http://www.tallpine.example/tallpine/tallpinehelp.htm";

using HelpMenu = EndToEnd;

TEST_F(HelpMenu, DonateAsksTheEngineForTheDonationRequest) {
    AppUi& ui = start();
    const std::size_t before = proxy.requests().size();
    ASSERT_TRUE(ui.activateMenu({"Help", "Donate to Tallpine"}));

    // The donation request is https, so all the proxy ever sees of it is the
    // engine asking for a tunnel to the payment host: "CONNECT
    // www.paypal.com:443". The path and the parameters would travel inside
    // the encrypted tunnel (which the proxy refuses to open), so they cannot
    // be checked here; what can is that the engine went to that host, over
    // https, and asked for nothing from it in the clear.
    ASSERT_TRUE(proxy.waitFor("www.paypal.com:443", "CONNECT"));
    const std::vector<RecordedRequest> all = proxy.requests();
    for (std::size_t i = before; i < all.size(); ++i) {
        EXPECT_FALSE(all[i].url.find("paypal") != std::string::npos && all[i].method != "CONNECT")
            << all[i].method << " " << all[i].url;
    }

    // The exact address comes back from the program itself: the refused
    // load ends on the program's failed-load page under the address it
    // failed to load, which the address bar shows.
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text("Location:") == kDonationAddress; }, 20s))
        << "the address bar shows " << ui.text("Location:");
    EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == "Tallpine - " + std::string(kFailedPageTitle); }))
        << ui.caption();
}

TEST_F(HelpMenu, HelpOpensTheHelpPageOnTheProductSite) {
    AppUi& ui = start();
    ASSERT_TRUE(ui.activateMenu({"Help", "Tallpine Help"}));
    // Plain http: the proxy sees the whole address.
    EXPECT_TRUE(proxy.waitFor(kHelpAddress));
}

TEST_F(HelpMenu, AboutOpensOneModelessWindowThatOkCloses) {
    AppUi& ui = start();
    const pid_t pid = app.pid();
    auto aboutEvent = [&](WindowEvent::Kind kind) {
        return [pid, kind](const WindowEvent& e) {
            return e.pid == pid && e.kind == kind && e.caption == "About Tallpine";
        };
    };
    ASSERT_TRUE(ui.activateMenu({"Help", "About Tallpine"}));
    const auto shown = display.waitFor(aboutEvent(WindowEvent::Mapped));
    ASSERT_TRUE(shown);
    // Centred on the screen (there is no window manager to add a frame).
    EXPECT_EQ(shown->x, (display.screenWidth() - shown->width) / 2);
    EXPECT_EQ(shown->y, (display.screenHeight() - shown->height) / 2);
    EXPECT_TRUE(ui.waitFind(Role::Label, "Version 1.0.2"));
    EXPECT_TRUE(ui.find(Role::Label, "Developed by:"));
    EXPECT_EQ(ui.find(Role::Label, "Norvale").description(), "Check out our other software!");

    // Choosing About again makes no second window, and the main window
    // still answers its menus meanwhile.
    ASSERT_TRUE(ui.activateMenu({"Help", "About Tallpine"}));
    ASSERT_TRUE(ui.activateMenu({"Help", "Tallpine Help"}));
    ASSERT_TRUE(proxy.waitFor(kHelpAddress));
    int mapped = 0;
    for (const WindowEvent& e : display.windowEventsOf(pid))
        if (aboutEvent(WindowEvent::Mapped)(e)) ++mapped;
    EXPECT_EQ(mapped, 1);

    ASSERT_TRUE(ui.clickButton("OK"));
    EXPECT_TRUE(display.waitFor(aboutEvent(WindowEvent::Unmapped)));
    EXPECT_EQ(closeMainWindow(), 0);
}

}  // namespace
}  // namespace tallpine::testing
