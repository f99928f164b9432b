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
    const std::size_t eventsBefore = display.events().size();
    ASSERT_TRUE(link.click());
    ASSERT_TRUE(proxy.waitFor(kScores));
    // The first window of the program's mapped since the click.
    std::optional<WindowEvent> popup;
    ASSERT_TRUE(ui.waitUntil(
        [&] {
            const std::vector<WindowEvent> events = display.events();
            for (std::size_t i = eventsBefore; i < events.size() && !popup; ++i)
                if (events[i].kind == WindowEvent::Mapped && events[i].pid == app.pid() && !events[i].overrideRedirect)
                    popup = events[i];
            return popup.has_value();
        },
        30s))
        << "no window for the linked page";
    EXPECT_TRUE(ui.waitUntil([&] { return display.captionOf(popup->window) == "Tallpine - Scores"; }, 30s))
        << display.captionOf(popup->window);
    // The main window keeps its page.
    EXPECT_EQ(ui.caption(), "Tallpine - Home");
    EXPECT_EQ(ui.text("Location:"), kHome);

    EXPECT_EQ(closeMainWindow(), 0);
    EXPECT_FALSE(display.isMapped(popup->window));
}

}  // namespace
}  // namespace tallpine::testing
