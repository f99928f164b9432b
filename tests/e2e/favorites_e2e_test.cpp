// The favourite buttons in the real program: filling a slot from the page
// shown, the address surviving a restart as the button's tooltip, and the
// button then asking for that address.
#include <atspi/atspi.h>

#include <algorithm>

#include "tests/e2e/harness.h"

namespace tallpine::testing {
namespace {

using FavoriteButtonsEndToEnd = EndToEnd;

std::size_t requestsFor(const RecordingProxy& proxy, const std::string& url) {
    const auto urls = proxy.urls("GET");
    return static_cast<std::size_t>(std::count(urls.begin(), urls.end(), url));
}

TEST_F(FavoriteButtonsEndToEnd, SlotFilledFromTheStartPageOutlivesARestartAndOpensIt) {
    // The start page is the home page; the home button opens the same one,
    // so the page is shown whichever of the two gets there first.
    const std::string startPage = "http://www.tallpine.example/first-start.htm";
    home.seedSetting("Home", "Address", startPage);
    AppUi& ui = start();
    ASSERT_TRUE(ui.clickButton("Home"));
    ASSERT_TRUE(proxy.waitFor(startPage));

    // Slot 1 is empty: its button takes the page and says so.
    const std::string invitation = "Click here to add current website to favorite #1";
    ASSERT_TRUE(AppUi::clickWithPointer(ui.findByDescription(Role::PushButton, invitation)));
    const Element ok = ui.waitFind(Role::PushButton, "OK");
    ASSERT_TRUE(ok) << "no message after filling slot 1";
    EXPECT_TRUE(ui.find(Role::Label, "You added " + startPage +
                                         " to favorite button 1.  To access the website in the future, simply "
                                         "click on button 1."));
    ASSERT_TRUE(ok.click());
    EXPECT_TRUE(ui.waitUntil([&] { return bool(ui.findByDescription(Role::PushButton, startPage)); }));
    EXPECT_EQ(home.setting("Home", "Address1"), startPage);
    ASSERT_EQ(closeMainWindow(), 0);

    // Next run, with another home page so that the only way to the first
    // page is the favourite button.
    const std::string secondStart = "http://www.tallpine.example/second-start.htm";
    home.seedSetting("Home", "Address", secondStart);
    AppUi& again = start();
    // The window opens its home page when it first becomes active; a click
    // that came before that would be overtaken by it.
    ASSERT_TRUE(proxy.waitFor(secondStart));
    EXPECT_FALSE(again.findByDescription(Role::PushButton, invitation)) << "slot 1 forgotten";
    ASSERT_TRUE(again.findByDescription(Role::PushButton, startPage)) << "the first button's tooltip is not its address";
    const std::size_t before = requestsFor(proxy, startPage);
    ASSERT_TRUE(again.clickButton(startPage));
    EXPECT_TRUE(again.waitUntil([&] { return requestsFor(proxy, startPage) > before; }, std::chrono::seconds(20)));
    // Using a filled slot shows no message.
    EXPECT_FALSE(again.find(Role::PushButton, "OK"));
    EXPECT_EQ(closeMainWindow(), 0);
}

}  // namespace
}  // namespace tallpine::testing
