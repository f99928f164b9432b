// Windows that pages open, in the real program: a link with
// target="_blank" opens a window of the program's own beside the main
// window, whose page stays; closing the main window ends the program,
// pop-ups included, as it always has.
#include "tests/e2e/harness.h"

namespace tallpine::testing {
namespace {

using namespace std::chrono_literals;
using PageWindows = EndToEnd;

constexpr const char* kHome = "http://www.nba.example/home.html";
constexpr const char* kScores = "http://www.nba.example/scores.html";

TEST_F(PageWindows, ABlankTargetLinkOpensAWindowOfItsOwnAndClosingTheMainWindowEndsBoth) {
    home.seedSetting("Home", "Address", kHome);
    proxy.serve(kHome, {.body = std::string("<!DOCTYPE html><title>Home</title>"
                                            "<a href='") + kScores + "' target='_blank'>Scores</a>"});
    proxy.serve(kScores, {.body = "<!DOCTYPE html><title>Scores</title>Lakers 101, Caveliers 99"});
    AppUi& ui = start();
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == "Tallpine - Home"; }, 30s)) << ui.caption();

    const Element link = ui.waitFind(Role::Link, "Scores");
    ASSERT_TRUE(link) << "no link on the page";
    ASSERT_TRUE(link.click());
    ASSERT_TRUE(proxy.waitFor(kScores));
    const auto popup = display.waitFor(
        [&](const WindowEvent& e) {
            return e.kind == WindowEvent::Mapped && e.pid == app.pid() && !e.overrideRedirect &&
                   display.captionOf(e.window) == "Tallpine - Scores";
        },
        30s);
    ASSERT_TRUE(popup) << "no window for the linked page";
    // The main window keeps its page.
    EXPECT_EQ(ui.caption(), "Tallpine - Home");
    EXPECT_EQ(ui.text("Location:"), kHome);

    EXPECT_EQ(closeMainWindow(), 0);
    EXPECT_FALSE(display.isMapped(popup->window));
}

}  // namespace
}  // namespace tallpine::testing
