// The caption, the address bar text and the status bar follow the page
// events and the clock.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

// A loaded window whose displays all hold known texts, with every later
// write to the caption, the address bar text and the three panels logged in
// order.
class PageStatus : public BrowserFixture {
protected:
    std::vector<std::string> log;

    void SetUp() override {
        settings.set("MRURL", "0", "http://remembered.example/");
        frmBrowser& w = load();
        w.set_title("before");
        w.Combo1.get_entry()->set_text("text the user is typing");
        for (int n = 1; n <= 3; ++n) w.panel(n).set_text("panel " + std::to_string(n) + " before");
        w.property_title().signal_changed().connect([this] { log.push_back("caption=" + window->get_title()); });
        for (int n = 1; n <= 3; ++n) {
            w.panel(n).property_label().signal_changed().connect([this, n] {
                log.push_back("panel" + std::to_string(n) + "=" + window->panel(n).get_text());
            });
        }
        w.Combo1.get_entry()->signal_changed().connect(
            [this] { log.push_back("address=" + window->Combo1.get_entry()->get_text()); });
        listBefore = addressList(w);
        settings.writes.clear();
        web.clear();
    }

    // The page events change the displays only: no navigation, no setting,
    // no entry added to or removed from the address list.
    void expectDisplaysOnly() {
        EXPECT_TRUE(web.navigations.empty());
        EXPECT_TRUE(settings.writes.empty());
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(addressList(*window), listBefore);
    }

    std::vector<std::string> listBefore;
};

struct EventCase {
    const char* name;
    std::string url;
    std::string title;
    std::function<void(FakeWebView&)> raise;
    std::vector<std::string> writes;
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }


const std::vector<EventCase> kEventCases = {
    {"StatusTextChangeWritesPanel2", "http://top.example/", "Top",
     [](FakeWebView& v) { v.raiseStatusTextChange("Shortcut to http://link.example/"); },
     {"panel2=Shortcut to http://link.example/"}},
    {"CommandStateChangeWritesTheAddress", "http://top.example/", "Top",
     [](FakeWebView& v) { v.raiseCommandStateChange(CSC_NAVIGATEBACK, true); },
     {"address=http://top.example/"}},
    {"CommandStateChangeIgnoresItsArguments", "http://top.example/", "Top",
     [](FakeWebView& v) { v.raiseCommandStateChange(CSC_UPDATECOMMANDS, false); },
     {"address=http://top.example/"}},
    {"DownloadBeginWritesPanel1ThenPanel2", "http://top.example/", "Top",
     [](FakeWebView& v) { v.raiseDownloadBegin(); },
     {"panel1=Getting Page...", "panel2=Tallpine is dribbling packets..."}},
    {"DownloadCompleteWritesPanel1ThenTheAddressToPanel2", "http://top.example/", "Top",
     [](FakeWebView& v) { v.raiseDownloadComplete(); },
     {"panel1=Got it", "panel2=http://top.example/"}},
    {"NavigateComplete2WritesCaptionPanel2Address", "http://top.example/", "Top Page",
     [](FakeWebView& v) { v.raiseNavigateComplete2("http://top.example/"); },
     {"caption=Tallpine - Top Page", "panel2=http://top.example/", "address=http://top.example/"}},
    {"NavigateComplete2OfAFrameShowsTheTopPage", "http://top.example/", "Top Page",
     [](FakeWebView& v) { v.raiseNavigateComplete2("http://top.example/frames/left.htm"); },
     {"caption=Tallpine - Top Page", "panel2=http://top.example/", "address=http://top.example/"}},
    {"NavigateComplete2WithEmptyTitle", "http://untitled.example/", "",
     [](FakeWebView& v) { v.raiseNavigateComplete2("http://untitled.example/"); },
     {"caption=Tallpine - ", "panel2=http://untitled.example/", "address=http://untitled.example/"}},
    {"DocumentCompleteWritesAddressThenCaption", "http://top.example/", "Top Page",
     [](FakeWebView& v) { v.raiseDocumentComplete("http://top.example/"); },
     {"address=http://top.example/", "caption=Tallpine - Top Page"}},
    {"DocumentCompleteOfAFrameShowsTheTopPage", "http://top.example/", "Top Page",
     [](FakeWebView& v) { v.raiseDocumentComplete("http://top.example/frames/main.htm"); },
     {"address=http://top.example/", "caption=Tallpine - Top Page"}},
    {"DocumentCompleteWithEmptyTitle", "http://untitled.example/", "",
     [](FakeWebView& v) { v.raiseDocumentComplete("http://untitled.example/"); },
     {"address=http://untitled.example/", "caption=Tallpine - "}},
    {"TitleIsNotTrimmed", "http://top.example/", "  Spaced  ",
     [](FakeWebView& v) { v.raiseDocumentComplete("http://top.example/"); },
     {"address=http://top.example/", "caption=Tallpine -   Spaced  "}},
};

class PageEvent : public PageStatus, public ::testing::WithParamInterface<EventCase> {};

TEST_P(PageEvent, WritesItsDisplaysInOrderAndNothingElse) {
    web.url = GetParam().url;
    web.title = GetParam().title;
    GetParam().raise(web);
    EXPECT_EQ(log, GetParam().writes);
    expectDisplaysOnly();
}

INSTANTIATE_TEST_SUITE_P(Events, PageEvent, ::testing::ValuesIn(kEventCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A page with frames raises the completion events once per frame, in any
// order; after every one of them the caption and the address bar show the
// top-level page.
TEST_F(PageStatus, FramesNeverShowInCaptionOrAddressBar) {
    web.url = "http://top.example/index.htm";
    web.title = "Hoops Frames";
    const std::vector<std::function<void()>> events = {
        [&] { web.raiseNavigateComplete2("http://top.example/index.htm"); },
        [&] { web.raiseNavigateComplete2("http://top.example/menu.htm"); },
        [&] { web.raiseDocumentComplete("http://top.example/menu.htm"); },
        [&] { web.raiseNavigateComplete2("http://ads.example/banner.htm"); },
        [&] { web.raiseDocumentComplete("http://ads.example/banner.htm"); },
        [&] { web.raiseDocumentComplete("http://top.example/index.htm"); },
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i + 1));
        events[i]();
        EXPECT_EQ(window->get_title(), "Tallpine - Hoops Frames");
        EXPECT_EQ(window->Combo1.get_entry()->get_text(), "http://top.example/index.htm");
    }
    expectDisplaysOnly();
}

// A whole load as the engine reports it: panel 1 ends on "Got it", panel 2
// keeps the last of busy text, status texts and address, and a status text
// stays until panel 2 is written again.
TEST_F(PageStatus, TypicalLoadEndsWithGotItAndThePageAddress) {
    web.url = "http://www.nba.com/";
    web.title = "NBA.com";
    web.raiseDownloadBegin();
    web.raiseStatusTextChange("Connecting...");
    web.raiseCommandStateChange(CSC_NAVIGATEBACK, true);
    EXPECT_EQ(window->panel(2).get_text(), "Connecting...");
    web.raiseNavigateComplete2("http://www.nba.com/");
    web.raiseStatusTextChange("Done");
    web.raiseDocumentComplete("http://www.nba.com/");
    EXPECT_EQ(window->panel(2).get_text(), "Done");
    web.raiseDownloadComplete();
    EXPECT_EQ(window->panel(1).get_text(), "Got it");
    EXPECT_EQ(window->panel(2).get_text(), "http://www.nba.com/");
    EXPECT_EQ(window->panel(3).get_text(), "panel 3 before");  // the clock's panel only
    EXPECT_EQ(window->get_title(), "Tallpine - NBA.com");
    EXPECT_EQ(window->Combo1.get_entry()->get_text(), "http://www.nba.com/");
    expectDisplaysOnly();
}

using StatusBar = BrowserFixture;

TEST_F(StatusBar, PanelsStartEmptyAndCaptionIsTheWindowsOwn) {
    frmBrowser& w = load();
    EXPECT_EQ(w.panel(1).get_text(), "");
    EXPECT_EQ(w.panel(2).get_text(), "");
    EXPECT_EQ(w.get_title(), "Tallpine");
}

// One inch, 166.51 mm and one inch at the screen's resolution, whatever the
// panels show: a long address must not widen panel 2 and push the clock.
TEST_F(StatusBar, PanelWidthsAreOneInch16651MillimetresAndOneInch) {
    frmBrowser& w = show();
    w.panel(1).set_text("Getting Page...");
    w.panel(2).set_text("http://www.example.com/" + std::string(400, 'a'));
    w.panel(3).set_text("12:34:56");
    ASSERT_TRUE(pumpUntilLaidOut(w)) << "the new texts were never laid out";
    double dpi = Gdk::Screen::get_default()->get_resolution();
    if (dpi <= 0) dpi = 96.0;
    const double widthsMm[3] = {25.4, 166.51, 25.4};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("panel " + std::to_string(i + 1));
        EXPECT_EQ(w.panels[i].frame.get_allocated_width(), std::lround(widthsMm[i] * dpi / 25.4));
    }
}

// The clock in a known locale and time zone: the C locale's long time format
// is hours, minutes and seconds on the 24-hour clock, and the zone is five
// and a half hours east of UTC, so a clock in UTC, one without seconds or on
// the 12-hour clock, or one showing the date shows something else.
class Clock : public BrowserFixture {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
        savedLocale_ = std::setlocale(LC_TIME, nullptr);
        ::setenv("TZ", "TPT-5:30", 1);
        ::tzset();
        ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
    }
    void TearDown() override {
        BrowserFixture::TearDown();
        if (savedZone_)
            ::setenv("TZ", savedZone_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        std::setlocale(LC_TIME, savedLocale_.c_str());
    }

    // The time of day in that zone, as the clock must show it, worked out
    // without the clock's own formatting.
    static std::string expectedTimeOfDay() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        return text;
    }

private:
    std::optional<std::string> savedZone_;
    std::string savedLocale_;
};

TEST_F(Clock, WritesTheTimeOfDayToPanel3) {
    frmBrowser& w = load();
    const std::string before = expectedTimeOfDay();
    w.Timer3_Timer();
    const std::string after = expectedTimeOfDay();
    const std::string shown = w.panel(3).get_text();
    EXPECT_TRUE(shown == before || shown == after) << "shows \"" << shown << "\" at " << before;
    EXPECT_EQ(w.panel(1).get_text(), "");
    EXPECT_EQ(w.panel(2).get_text(), "");
}

// A tick whose time is already shown leaves the panel alone: the clock ticks
// twice a second and shows whole seconds.
TEST_F(Clock, ATickWithTheTimeAlreadyShownWritesNothing) {
    frmBrowser& w = load();
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::string now = expectedTimeOfDay();
        w.panel(3).set_text(now);
        int writes = 0;
        auto counting = w.panel(3).property_label().signal_changed().connect([&] { ++writes; });
        w.Timer3_Timer();
        counting.disconnect();
        if (expectedTimeOfDay() != now) continue;  // the second turned meanwhile: try again
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(w.panel(3).get_text(), now);
        return;
    }
    FAIL() << "the second turned during every attempt";
}

// A new time lays out the clock's own panel and nothing around it: no size
// pass for the status bar, let alone the whole window, twice a second.
TEST_F(StatusBar, ANewTimeLaysOutTheClockPanelAlone) {
    frmBrowser& w = show();
    w.panel(3).set_text("stale");
    ASSERT_TRUE(pumpUntilLaidOut(w)) << "the stale text was never laid out";
    int panelPasses = 0, statusBarPasses = 0;
    w.panel(3).signal_size_allocate().connect([&](Gtk::Allocation&) { ++panelPasses; });
    w.StatusBar1.signal_size_allocate().connect([&](Gtk::Allocation&) { ++statusBarPasses; });
    w.Timer3_Timer();
    // The status bar would be laid out in the same pass as the panel.
    ASSERT_TRUE(pumpUntilLaidOut(w)) << "the new time was never laid out";
    EXPECT_NE(w.panel(3).get_text(), "stale");
    EXPECT_GE(panelPasses, 1);
    EXPECT_EQ(statusBarPasses, 0);
}

// The timer keeps the time current while no page loads.
TEST_F(StatusBar, TimerRewritesPanel3WithoutAnyPageLoad) {
    frmBrowser& w = load();
    w.panel(3).set_text("stale");
    int writes = 0;
    w.panel(3).property_label().signal_changed().connect([&] { ++writes; });
    ASSERT_TRUE(pumpUntil([&] { return w.panel(3).get_text() != "stale"; })) << "the clock never ticked";
    EXPECT_GE(writes, 1);
    EXPECT_TRUE(web.navigations.empty());
}

}  // namespace
}  // namespace tallpine::testing
