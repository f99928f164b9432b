// The home page and the site directory on the real program, through the
// recording proxy: what a first start opens, what Set My Home Page stores and
// what the next start opens, and a directory item reaching its site.
#include <atspi/atspi.h>

#include <algorithm>

#include "browser/directory/sites.h"
#include "tests/e2e/harness.h"
#include "tests/support/home_addresses.h"

namespace tallpine::testing {
namespace {

using HomePageEndToEnd = EndToEnd;

bool requested(const RecordingProxy& proxy, const std::string& url) {
    const auto urls = proxy.urls();
    return std::find(urls.begin(), urls.end(), url) != urls.end();
}

// File, Set My Home Page, as the user picks it with the mouse.
bool openSetMyHomePage(AppUi& ui) {
    if (!AppUi::clickWithPointer(ui.find(Role::Menu, "File"))) return false;
    Element item;
    if (!ui.waitUntil([&] {
            item = ui.menuItem({"File", "&Set My Home Page"});
            return item && item.isShowing();
        }))
        return false;
    return AppUi::clickWithPointer(item);
}

TEST_F(HomePageEndToEnd, FirstStartRequestsTheAffiliateStartPageOnTheProductHost) {
    AppUi& ui = start();
    ASSERT_TRUE(proxy.waitFor(kStartPage)) << "the start page was never asked for";
    EXPECT_FALSE(requested(proxy, kHomeButtonPage)) << "the home button's default is not the start page";
    // The Search button has no tooltip on a first run.
    EXPECT_EQ(ui.tooltip(Role::PushButton, "Search"), "");
    EXPECT_EQ(closeMainWindow(), 0);
    EXPECT_EQ(home.setting("Home", "Address"), std::nullopt) << "a first run stores no home page";
}

TEST_F(HomePageEndToEnd, StoredHomePageIsRequestedAfterARestart) {
    const std::string mine = "http://www.tallpine.example/my-home?team=hawks";
    AppUi& ui = start();
    ASSERT_TRUE(proxy.waitFor(kStartPage));

    ASSERT_TRUE(openSetMyHomePage(ui));
    // The input box: its title, the prompt with its trailing blank, and the
    // basketball page proposed in its entry.
    const Element box = ui.waitFind(Role::Any, "Enter the URL of your homepage");
    ASSERT_TRUE(box) << "no input box";
    EXPECT_TRUE(box.find(Role::Label, "Enter the URL of your homepage "));
    // The text box is named after the prompt, for screen readers.
    const Element entry = box.find(Role::Text, "Enter the URL of your homepage ");
    ASSERT_TRUE(entry) << "no input box";
    EXPECT_TRUE(ui.waitUntil([&] { return entry.text() == kHomeButtonPage; })) << entry.text();
    ASSERT_TRUE(entry.setText(mine));
    ASSERT_TRUE(ui.clickButton("OK"));
    ASSERT_TRUE(ui.waitUntil([&] { return home.setting("Home", "Address") == mine; }))
        << home.settingsText();
    // Stored, but nothing is opened until the Home Page tab is chosen or
    // the program starts again.
    EXPECT_FALSE(requested(proxy, mine));
    ASSERT_EQ(closeMainWindow(), 0);

    AppUi& again = start();
    ASSERT_TRUE(proxy.waitFor(mine)) << "the restart did not open the stored home page";
    // The Search button took its tooltip from the stored address at start.
    EXPECT_EQ(again.tooltip(Role::PushButton, "Search"), mine);
}

TEST_F(HomePageEndToEnd, DirectoryItemRequestsItsSite) {
    AppUi& ui = start();
    ASSERT_TRUE(proxy.waitFor(kStartPage));
    ASSERT_TRUE(ui.activateMenu({"NBA Teams", "Portland Trailblazers"}));
    EXPECT_TRUE(proxy.waitFor(siteAddress(Site::league, "/blazers")));
}

}  // namespace
}  // namespace tallpine::testing
