// The search box, the Search button and the engine menu, on the real program
// through the recording proxy.
#include "tests/e2e/harness.h"

namespace tallpine::testing {
namespace {

using Search = EndToEnd;

const std::vector<std::string> kLycosItem{"Integrated Search Engine", "Lycos"};

// Types into the search box as a user does and presses Enter there.
void searchFor(AppUi& ui, std::string_view keyword) {
    ASSERT_TRUE(ui.setText("Search the Internet:", ""));
    ASSERT_TRUE(AppUi::typeText(keyword));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.text("Search the Internet:") == keyword; }));
    ASSERT_TRUE(AppUi::pressKey("Return"));
}

// A fresh start searches Google, and the keyword reaches it whole: "&" and
// "#" are sent encoded instead of splitting or cutting the query.
TEST_F(Search, EnterInTheSearchBoxRequestsTheGoogleAddress) {
    AppUi& ui = start();
    EXPECT_TRUE(ui.menuItem({"Integrated Search Engine", "Google"}).isChecked());
    searchFor(ui, "AT&T C#");
    EXPECT_TRUE(proxy.waitFor("http://www.google.com/search?q=AT%26T%20C%23"));
    EXPECT_EQ(closeMainWindow(), 0);
}

TEST_F(Search, MenuChoiceChangesTheVeryNextSearch) {
    AppUi& ui = start();
    ASSERT_TRUE(ui.activateMenu(kLycosItem));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.menuItem(kLycosItem).isChecked(); }));
    EXPECT_FALSE(ui.menuItem({"Integrated Search Engine", "Google"}).isChecked());
    searchFor(ui, "jazz");
    EXPECT_TRUE(proxy.waitFor("http://search.lycos.com/main/default.asp?lpv=1&loc=searchhp&query=jazz"));
    EXPECT_FALSE(proxy.received("http://www.google.com/search?q=jazz"));
    EXPECT_EQ(closeMainWindow(), 0);
}

TEST_F(Search, ChosenEngineIsTickedAndUsedAfterARestart) {
    const std::vector<std::string> yahooNews{"Integrated Search Engine", "Yahoo News Search"};
    {
        AppUi& ui = start();
        ASSERT_TRUE(ui.activateMenu(yahooNews));
        ASSERT_TRUE(ui.waitUntil([&] { return ui.menuItem(yahooNews).isChecked(); }));
        ASSERT_EQ(closeMainWindow(), 0);
    }
    EXPECT_EQ(home.setting("Home", "Engine"), "yahoonews");

    AppUi& ui = start();
    EXPECT_TRUE(ui.menuItem(yahooNews).isChecked());
    EXPECT_FALSE(ui.menuItem({"Integrated Search Engine", "Google"}).isChecked());
    searchFor(ui, "playoffs");
    EXPECT_TRUE(proxy.waitFor("http://news.search.yahoo.com/search/news?p=playoffs&c="));
    EXPECT_EQ(closeMainWindow(), 0);
}

}  // namespace
}  // namespace tallpine::testing
