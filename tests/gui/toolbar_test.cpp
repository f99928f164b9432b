// Toolbar1's click handler over a recording web view: what each key does,
// the back and forward messages, and the home button's setting.
#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>

#include "tests/support/browser_fixture.h"
#include "tests/support/home_addresses.h"

namespace tallpine::testing {
namespace {

// Gives each test a real window whose tool buttons are found by key, so a click reaches Toolbar1's
// handler the same way a user's does.
class Toolbar : public BrowserFixture {
protected:
    // A missing entry fails the test, but ASSERT_NE only returns from click itself, so the test
    // body keeps running afterwards.
    void click(std::string_view key) {
        auto* button = dynamic_cast<Gtk::ToolButton*>(window->toolbarEntry(key));
        ASSERT_NE(button, nullptr) << key;
        g_signal_emit_by_name(button->gobj(), "clicked");  // as a click does
    }
};

// canGoBack and canGoForward are copied into the recording web view before the click; calls is
// what that view must have recorded; message is the one prompt expected.
struct KeyCase {
    const char* name;
    const char* key;
    bool canGoBack, canGoForward;
    std::vector<std::string> calls;
    const char* message;  // nullptr: none
};
// Rows print as their names in test output.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Back and forward always call the web view, even at an end of the history; the message depends
// only on the flag for that direction. In backAtTheStart, canGoBack is false while canGoForward is
// true, so GoBack is still recorded and the back message follows.
const KeyCase kKeyCases[] = {
    {"backWithAnEarlierPage", "back", true, false, {"GoBack"}, nullptr},
    {"backAtTheStart", "back", false, true, {"GoBack"}, "You're as back as you're gonna get!"},
    {"forwardWithALaterPage", "forward", false, true, {"GoForward"}, nullptr},
    {"forwardAtTheEnd", "forward", true, false, {"GoForward"}, "You're as foward as you're gonna get!"},
    {"stop", "stop", false, false, {"Stop"}, nullptr},
    {"refresh", "refresh", false, false, {"Refresh"}, nullptr},
};

class ToolbarKeys : public Toolbar, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ToolbarKeys, ClickDrivesTheWebViewAndReportsOnlyTheEndsOfTheHistory) {
    const KeyCase& c = GetParam();
    load();
    web.canGoBack = c.canGoBack;
    web.canGoForward = c.canGoForward;
    click(c.key);
    EXPECT_EQ(web.calls, c.calls);
    if (c.message) {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].prompt, c.message);
        EXPECT_EQ(dialogs.messages[0].title, "Tallpine");
    } else {
        EXPECT_TRUE(dialogs.messages.empty());
    }
    // No key on this list may change a setting.
    EXPECT_TRUE(settings.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ToolbarKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The first press, with no address set, navigates to kHomeButtonPage; the second goes to the value
// set in between. Two reads of Home/Address show that nothing is cached between presses.
TEST_F(Toolbar, HomeReadsTheSettingAtEveryPress) {
    load();
    settings.reads.clear();
    click("home");
    settings.set("Home", "Address", "http://my.example/home");  // set while running
    click("home");
    EXPECT_EQ(web.navigations, (std::vector<std::string>{kHomeButtonPage, "http://my.example/home"}));
    EXPECT_EQ(settings.reads, (std::vector<std::string>{"Home/Address", "Home/Address"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Clearing reads after load() leaves only what the clicks do. Keys match case by case, so "Back"
// and "HOME" are unknown, as are the empty key and "eleven".
TEST_F(Toolbar, EntriesWithoutAKeyAndUnknownKeysDoNothing) {
    load();
    settings.reads.clear();
    // These positions hold entries that are not tool buttons, so no click can reach the handler
    // through them.
    for (int position : {5, 6, 8, 9, 10, 11, 12, 13}) {
        Gtk::ToolItem* entry = window->toolbarEntry(position);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(dynamic_cast<Gtk::ToolButton*>(entry), nullptr) << position;
    }
    for (const char* key : {"", "Back", "HOME", "left", "eleven"}) window->Toolbar1_ButtonClick(key);
    EXPECT_TRUE(web.calls.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_TRUE(settings.reads.empty());
    EXPECT_TRUE(settings.writes.empty());
}

// A web view whose every operation fails outright.
class ThrowingWebView final : public WebView {
public:
    void Navigate(const std::string&) override { throw std::runtime_error("navigate"); }
    void Navigate2(const std::vector<std::uint8_t>&) override {}
    bool GoBack() override { throw std::runtime_error("back"); }
    bool GoForward() override { throw std::runtime_error("forward"); }
    // Throws an int rather than a std::exception, so the handler has to catch every type of
    // exception, not only standard ones.
    void Stop() override { throw 1; }
    void Refresh() override { throw std::runtime_error("refresh"); }
    bool ExecWB(int, int) override { return false; }
    // Throwing here makes every step that reads the current address fail as well.
    std::string LocationURL() const override { throw std::runtime_error("url"); }
    std::string LocationName() const override { return {}; }
    void* Application() override { return nullptr; }
    double ZoomLevel() const override { return 1.0; }
    void SetZoomLevel(double) override {}
    void Find(const std::string&, bool) override { throw std::runtime_error("find"); }
    void FindNext() override { throw std::runtime_error("find next"); }
    void FindPrevious() override { throw std::runtime_error("find previous"); }
    void FindFinish() override { throw std::runtime_error("find finish"); }
    void setFindHandler(std::function<void(unsigned)>) override {}
    void SetFocus() override {}
    void SetVisible(bool) override {}
    Gtk::Widget& widget() override { return area_; }
    void setEvents(WebViewEvents*) override {}
    void setProductPageCopies(ProductPageCopies) override {}
    void setWindowRequests(PageWindowRequests*) override {}

private:
    Gtk::DrawingArea area_;
};

TEST(ToolbarFailures, AreSwallowedWithoutAMessageOrACrash) {
    FakeSettingsStore settings;
    ThrowingWebView web;
    FakeDialogs dialogs;
    FakeShell shell;
    // Only slot 2 holds an address; slot 1 stays unset, so the check below can tell whether "one"
    // wrote anything.
    settings.set("Home", "Address2", "http://two.example/");
    {
        // The window lives in its own block, so it is destroyed before the dialogs are checked,
        // and a message raised during teardown would count too.
        frmBrowser window(Services{settings, web, dialogs, shell, {}, {}});
        for (const char* key : {"back", "forward", "stop", "refresh", "home", "one", "two"})
            EXPECT_NO_THROW(window.Toolbar1_ButtonClick(key)) << key;
        // Slot 1 failed before it wrote anything.
        EXPECT_FALSE(settings.get("Home", "Address1").has_value());
    }
    EXPECT_TRUE(dialogs.messages.empty());
    // Runs any events still queued after the window is gone.
    pumpEvents();
}

}  // namespace
}  // namespace tallpine::testing
