// The find bar of the main window over a recording web view: the keys that
// open, drive and close it, the searches it asks for, the texts it shows for
// the engine's answers, where it sits (no control of the design moves), and
// its names for screen readers.
#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/browser_fixture.h"
#include "tests/support/synthetic_keys.h"

namespace tallpine::testing {
namespace {

constexpr auto kNone = static_cast<GdkModifierType>(0);
constexpr GdkModifierType kCtrl = GDK_CONTROL_MASK;
constexpr GdkModifierType kShift = GDK_SHIFT_MASK;

class FindBar : public BrowserFixture {
protected:
    FindBar() { web.widget().set_can_focus(true); }  // as the engine's view

    void press(guint keyval, GdkModifierType modifiers = kNone) {
        ASSERT_TRUE(sendKey(*window, keyval, modifiers)) << gdk_keyval_name(keyval) << " is not on the keyboard";
    }
    // Types the text key by key into whatever has the focus.
    void type(const std::string& text) {
        for (char c : text) press(gdk_unicode_to_keyval(static_cast<guint32>(c)));
    }
    // The bar opened with Ctrl+F and a search typed into it, the web view's
    // record cleared.
    void openWithText(const std::string& text) {
        show();
        press(GDK_KEY_f, kCtrl);
        type(text);
        web.clear();
    }
    Gtk::Entry& entry() { return window->findBar.entry; }
    std::string result() { return window->findBar.result.get_text(); }
    static Gdk::Rectangle placeOf(frmBrowser& w, Gtk::Widget& control) {
        int x = -1, y = -1;
        control.translate_coordinates(w.client, 0, 0, x, y);
        return Gdk::Rectangle(x, y, control.get_allocated_width(), control.get_allocated_height());
    }
};

TEST_F(FindBar, ClosedWhenTheWindowOpens) {
    show();
    EXPECT_FALSE(window->findBarOpen());
    EXPECT_FALSE(window->findBar.box.get_mapped());
    EXPECT_EQ(window->get_focus(), &web.widget());
}

struct OpenCase {
    const char* name;
    guint keyval;
    GdkModifierType modifiers;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class FindBarOpenKeys : public FindBar, public ::testing::WithParamInterface<OpenCase> {};

// Whichever key opens it, the bar shows with the focus in its empty entry
// and nothing is searched yet (F3 has no text to look for).
TEST_P(FindBarOpenKeys, OpenTheBarWithTheFocusInItsEntry) {
    show();
    web.clear();
    press(GetParam().keyval, GetParam().modifiers);
    EXPECT_TRUE(window->findBarOpen());
    EXPECT_TRUE(window->findBar.box.get_mapped());
    EXPECT_TRUE(entry().has_focus());
    for (const std::string& call : web.calls) {
        EXPECT_NE(call.rfind("Find ", 0), 0u) << call;
        EXPECT_NE(call, "FindNext");
        EXPECT_NE(call, "FindPrevious");
    }
    EXPECT_TRUE(web.navigations.empty());
}

INSTANTIATE_TEST_SUITE_P(, FindBarOpenKeys,
                         ::testing::Values(OpenCase{"CtrlF", GDK_KEY_f, kCtrl}, OpenCase{"F3", GDK_KEY_F3, kNone},
                                           OpenCase{"ShiftF3", GDK_KEY_F3, kShift}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FindBar, TypingSearchesForTheWholeTextAtEachKey) {
    show();
    press(GDK_KEY_f, kCtrl);
    web.clear();
    type("Kob");
    EXPECT_EQ(web.calls, (std::vector<std::string>{"Find K forward", "Find Ko forward", "Find Kob forward"}));
    // Clearing the text ends the search rather than looking for nothing.
    web.clear();
    for (int i = 0; i < 3; ++i) press(GDK_KEY_BackSpace);
    EXPECT_EQ(web.calls, (std::vector<std::string>{"Find Ko forward", "Find K forward", "FindFinish"}));
}

struct DirectionCase {
    const char* name;
    guint keyval;
    GdkModifierType modifiers;
    const char* call;
};
void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class FindBarDirections : public FindBar, public ::testing::WithParamInterface<DirectionCase> {};

// From the entry: a key moves to the next or previous match of the same
// search, never starts a new one, and Enter does not press Surf.
TEST_P(FindBarDirections, MoveThroughTheMatches) {
    const DirectionCase& c = GetParam();
    openWithText("Bird");
    press(c.keyval, c.modifiers);
    EXPECT_EQ(web.calls, (std::vector<std::string>{c.call}));
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_TRUE(entry().has_focus());
    EXPECT_EQ(entry().get_text(), "Bird");
}

INSTANTIATE_TEST_SUITE_P(, FindBarDirections,
                         ::testing::Values(DirectionCase{"Enter", GDK_KEY_Return, kNone, "FindNext"},
                                           DirectionCase{"ShiftEnter", GDK_KEY_Return, kShift, "FindPrevious"},
                                           DirectionCase{"KeypadEnter", GDK_KEY_KP_Enter, kNone, "FindNext"},
                                           DirectionCase{"F3", GDK_KEY_F3, kNone, "FindNext"},
                                           DirectionCase{"ShiftF3", GDK_KEY_F3, kShift, "FindPrevious"}),
                         [](const auto& row) { return std::string(row.param.name); });

// F3 works from the page as well, once the bar is open.
TEST_F(FindBar, F3FromThePageMovesThroughTheMatchesOfTheOpenBar) {
    openWithText("Bird");
    web.widget().grab_focus();
    pumpEvents();
    press(GDK_KEY_F3);
    press(GDK_KEY_F3, kShift);
    EXPECT_EQ(web.calls, (std::vector<std::string>{"FindNext", "FindPrevious"}));
}

TEST_F(FindBar, TheButtonsRunWhatTheKeysRun) {
    openWithText("Bird");
    window->findBar.next.clicked();
    window->findBar.previous.clicked();
    EXPECT_EQ(web.calls, (std::vector<std::string>{"FindNext", "FindPrevious"}));
    window->findBar.close.clicked();
    EXPECT_FALSE(window->findBarOpen());
    EXPECT_EQ(window->get_focus(), &web.widget());
}

TEST_F(FindBar, NoDirectionWithoutAText) {
    show();
    press(GDK_KEY_f, kCtrl);
    web.clear();
    press(GDK_KEY_Return);
    press(GDK_KEY_F3);
    window->findBar.next.clicked();
    EXPECT_TRUE(web.calls.empty());
    EXPECT_TRUE(web.navigations.empty());
}

struct ResultCase {
    const char* name;
    unsigned matches;
    const char* text;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class FindBarResults : public FindBar, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(FindBarResults, ShowTheEngineCount) {
    openWithText("Bird");
    EXPECT_EQ(result(), "");
    web.raiseFindResult(GetParam().matches);
    EXPECT_EQ(result(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(, FindBarResults,
                         ::testing::Values(ResultCase{"None", 0, "Not found"}, ResultCase{"One", 1, "1 match"},
                                           ResultCase{"Three", 3, "3 matches"},
                                           ResultCase{"AboveTheLimit", kFindMatchLimit + 1,
                                                      "More than 1000 matches"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A new text clears the count of the old one until the engine answers.
TEST_F(FindBar, ANewTextClearsTheOldCount) {
    openWithText("Bird");
    web.raiseFindResult(3);
    type("s");
    EXPECT_EQ(result(), "");
    web.raiseFindResult(0);
    EXPECT_EQ(result(), "Not found");
}

TEST_F(FindBar, EscapeInTheBarClosesItAndGivesTheFocusBackToThePage) {
    openWithText("Bird");
    press(GDK_KEY_Escape);
    EXPECT_FALSE(window->findBarOpen());
    EXPECT_FALSE(window->findBar.box.get_mapped());
    EXPECT_EQ(window->get_focus(), &web.widget());
    // The search ends (its highlight goes) and the page is not stopped.
    EXPECT_EQ(web.calls, (std::vector<std::string>{"FindFinish", "SetFocus"}));
}

// Escape in the address bar or the search box is that box's own key (see
// text_boxes_test.cpp): the bar stays open with its search and nothing is
// stopped.
TEST_F(FindBar, EscapeInTheAddressBarOrSearchBoxLeavesTheBarOpen) {
    openWithText("Bird");
    for (Gtk::Widget* box : {static_cast<Gtk::Widget*>(window->Combo1.get_entry()),
                             static_cast<Gtk::Widget*>(&window->Text1)}) {
        box->grab_focus();
        pumpEvents();
        web.clear();
        press(GDK_KEY_Escape);
        EXPECT_TRUE(window->findBarOpen());
        EXPECT_TRUE(box->has_focus());
        EXPECT_EQ(web.calls, (std::vector<std::string>{}));
    }
}

TEST_F(FindBar, EscapeInThePageStillStopsIt) {
    openWithText("Bird");
    web.widget().grab_focus();
    pumpEvents();
    press(GDK_KEY_Escape);
    EXPECT_EQ(web.calls, (std::vector<std::string>{"Stop"}));
    EXPECT_TRUE(window->findBarOpen());
}

// Opened again, the bar keeps its text selected and searches for it again,
// since closing took the highlight off the page.
TEST_F(FindBar, ReopenedItSearchesItsTextAgain) {
    openWithText("Bird");
    press(GDK_KEY_Escape);
    web.clear();
    press(GDK_KEY_f, kCtrl);
    EXPECT_EQ(web.calls, (std::vector<std::string>{"Find Bird forward"}));
    int start = -1, end = -1;
    ASSERT_TRUE(entry().get_selection_bounds(start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    // Typing replaces the old text.
    web.clear();
    type("M");
    EXPECT_EQ(entry().get_text(), "M");
}

// The page area makes room: the web view gives up the bar's height, the bar
// sits right below it and above the status bar, and every control of the
// design keeps its place and size, while the bar is open and after.
TEST_F(FindBar, TakesItsHeightFromTheWebViewAlone) {
    show();
    std::vector<Gtk::Widget*> design{&window->Toolbar1, &window->Label1,   &window->Text1,
                                     &window->Command1, &window->Label2,   &window->Combo1,
                                     &window->Command2, &window->TabStrip1, &window->UCmoreToolbar,
                                     &window->Picture1, &window->StatusBar1};
    std::vector<Gdk::Rectangle> before;
    for (Gtk::Widget* control : design) before.push_back(placeOf(*window, *control));
    const Gdk::Rectangle viewBefore = placeOf(*window, web.widget());

    press(GDK_KEY_f, kCtrl);
    ASSERT_TRUE(pumpUntil([&] {
        return window->findBar.box.get_mapped() && window->findBar.box.get_allocated_height() > 1 &&
               placeOf(*window, web.widget()).get_height() != viewBefore.get_height() && laidOut(*window);
    })) << "the page area never made room for the bar";
    for (std::size_t i = 0; i < design.size(); ++i) {
        const Gdk::Rectangle now = placeOf(*window, *design[i]);
        EXPECT_EQ(now.get_x(), before[i].get_x()) << design[i]->get_name();
        EXPECT_EQ(now.get_y(), before[i].get_y()) << design[i]->get_name();
        EXPECT_EQ(now.get_width(), before[i].get_width()) << design[i]->get_name();
        EXPECT_EQ(now.get_height(), before[i].get_height()) << design[i]->get_name();
    }
    const Gdk::Rectangle view = placeOf(*window, web.widget());
    const Gdk::Rectangle bar = placeOf(*window, window->findBar.box);
    const Gdk::Rectangle status = placeOf(*window, window->StatusBar1);
    EXPECT_EQ(view.get_y(), viewBefore.get_y());
    EXPECT_EQ(view.get_height(), viewBefore.get_height() - kFindBarHeight / 15);
    EXPECT_EQ(bar.get_x(), 0);
    EXPECT_EQ(bar.get_y(), view.get_y() + view.get_height());
    EXPECT_EQ(bar.get_width(), view.get_width());
    EXPECT_EQ(bar.get_height(), kFindBarHeight / 15);
    EXPECT_LE(bar.get_y() + bar.get_height(), status.get_y());

    press(GDK_KEY_Escape);
    ASSERT_TRUE(pumpUntil([&] {
        return !window->findBar.box.get_mapped() &&
               placeOf(*window, web.widget()).get_height() != view.get_height() && laidOut(*window);
    })) << "the web view never took the bar's room back";
    EXPECT_EQ(placeOf(*window, web.widget()).get_height(), viewBefore.get_height());
    for (std::size_t i = 0; i < design.size(); ++i)
        EXPECT_EQ(placeOf(*window, *design[i]).get_y(), before[i].get_y()) << design[i]->get_name();
}

// Resizing the window with the bar open keeps the bar at the foot of the
// page area, below the web view.
TEST_F(FindBar, FollowsTheWindowWhileOpen) {
    show();
    press(GDK_KEY_f, kCtrl);
    int width = 0, height = 0;
    window->get_size(width, height);
    window->resize(width + 90, height + 120);
    ASSERT_TRUE(
        pumpUntil([&] { return window->client.get_allocated_height() >= 12030 / 15 + 100 && laidOut(*window); }))
        << "the window did not grow";
    const Gdk::Rectangle view = placeOf(*window, web.widget());
    const Gdk::Rectangle bar = placeOf(*window, window->findBar.box);
    EXPECT_EQ(bar.get_y(), view.get_y() + view.get_height());
    EXPECT_EQ(bar.get_width(), window->client.get_allocated_width());
    EXPECT_LE(bar.get_y() + bar.get_height(), placeOf(*window, window->StatusBar1).get_y());
}

TEST_F(FindBar, NamedForScreenReaders) {
    show();
    press(GDK_KEY_f, kCtrl);
    FindBarControls& bar = window->findBar;
    EXPECT_EQ(bar.box.get_accessible()->get_name(), "Find in page");
    EXPECT_EQ(bar.box.get_accessible()->get_role(), Atk::ROLE_TOOL_BAR);
    EXPECT_EQ(bar.entry.get_accessible()->get_name(), "Find in page");
    EXPECT_EQ(bar.previous.get_accessible()->get_name(), "Previous match");
    EXPECT_EQ(bar.next.get_accessible()->get_name(), "Next match");
    EXPECT_EQ(bar.close.get_accessible()->get_name(), "Close the find bar");
    // The count is read out as the label's own text; with none yet the
    // label still has a name.
    EXPECT_EQ(bar.result.get_accessible()->get_name(), "Find result");
    type("a");
    web.raiseFindResult(3);
    EXPECT_EQ(bar.result.get_accessible()->get_name(), "3 matches");
}

}  // namespace
}  // namespace tallpine::testing
