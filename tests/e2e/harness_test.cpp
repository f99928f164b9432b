// The harness's own checks against the real program: every way a later case
// drives or reads the window (names, captions, tooltips, menu paths, typing)
// reaches the control it should. A failure here means the other end-to-end
// cases cannot be trusted.
#include "tests/e2e/harness.h"
#include "tests/support/home_addresses.h"

namespace tallpine::testing {
namespace {

using Harness = EndToEnd;

TEST_F(Harness, FindsTheControlsByRoleAndAccessibleName) {
    AppUi& ui = start();
    struct Named {
        Role role;
        const char* name;
    };
    for (const Named& c : {Named{Role::Text, "Search the Internet:"}, Named{Role::Text, "Location:"},
                           Named{Role::ComboBox, "Location:"}, Named{Role::PushButton, "Search"},
                           Named{Role::PushButton, "Surf"}, Named{Role::Label, "Status 1"},
                           Named{Role::Label, "Status 2"}, Named{Role::Label, "Status 3"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ui.find(c.role, c.name));
    }
    EXPECT_EQ(ui.text("Search the Internet:"), "Enter your search keyword here");
    // The address bar follows the start page that the first activation opens.
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text("Location:") == kStartPage; })) << ui.text("Location:");
    // Toolbar buttons have no caption; their tooltip finds them.
    EXPECT_TRUE(ui.findByDescription(Role::PushButton, "Back"));
    EXPECT_TRUE(ui.findByDescription(Role::PushButton, "Home"));
    EXPECT_FALSE(ui.find(Role::PushButton, "No such button"));
}

TEST_F(Harness, ReadsTheCaptionTheDisplayShows) {
    AppUi& ui = start();
    const auto window = mainWindowMapped();
    ASSERT_TRUE(window);
    // The window opens as "Tallpine" and the start page follows at once;
    // once its title is in, the tree and the display agree on it.
    const std::string expected = "Tallpine - " + RecordingProxy::titleFor(kStartPage);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == expected; })) << ui.caption();
    EXPECT_TRUE(ui.waitUntil([&] { return display.captionOf(window->window) == expected; }))
        << display.captionOf(window->window);
}

TEST_F(Harness, FollowsMenuPathsByCaptionWithOrWithoutTheMnemonicMark) {
    AppUi& ui = start();
    EXPECT_EQ(ui.menuItem({"File", "Change color scheme", "Search Box", "Change Background Color"}).name(),
              "Change Background Color");
    EXPECT_EQ(ui.menuItem({"&Help", "&About Tallpine"}).name(), "About Tallpine");
    EXPECT_EQ(ui.menuItem({"File", "Print "}).name(), "Print ");  // the caption's trailing blank
    EXPECT_FALSE(ui.menuItem({"File", "Print"}));
    EXPECT_FALSE(ui.menuItem({"File", "No such item"}));
}

TEST_F(Harness, PutsTextIntoEntriesAndTypesIntoTheFocusedOne) {
    AppUi& ui = start();
    // The start page's events write the address bar until its load is
    // done; only then is what is put there sure to stay.
    ASSERT_TRUE(ui.waitUntil([&] { return ui.text("Status 1") == "Got it"; })) << ui.text("Status 1");
    ASSERT_TRUE(ui.setText("Location:", "http://www.tallpine.example/typed"));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text("Location:") == "http://www.tallpine.example/typed"; }))
        << ui.text("Location:");

    ASSERT_TRUE(ui.setText("Search the Internet:", ""));
    ASSERT_TRUE(AppUi::typeText("slam dunk"));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text("Search the Internet:") == "slam dunk"; }))
        << ui.text("Search the Internet:");
}

}  // namespace
}  // namespace tallpine::testing
