// The address bar: the surf action, the list and the remembered address,
// and the default-button rule with real key and focus events.
#include <atk/atk.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/browser_fixture.h"
#include "tests/support/pointer.h"
#include "tests/support/synthetic_keys.h"

namespace tallpine::testing {

// The store's write log, readable in failure messages.
using Write = struct FakeSettingsStore::Write;
void PrintTo(const Write& w, std::ostream* os) {
    *os << w.app << "/" << w.section << "/" << w.key << "=\"" << w.value << "\"";
}

namespace {

std::vector<Write> surfWrites(const std::string& address) {
    return {{"Tallpine", "MRURL", "0", address}, {"Tallpine", "cbocount", "count", "0"}};
}

// Enter, then the wait until it has navigated: a push button the window
// activates as its default shows itself pressed for a moment before it
// reports the click, so the wait lasts until the default button is up again.
void pressEnter(frmBrowser& w, const FakeWebView& web, guint keyval = GDK_KEY_Return) {
    Gtk::Widget* activated = w.defaultButton();
    sendKey(w, keyval);
    EXPECT_TRUE(pumpUntil([&] {
        return !web.navigations.empty() && !(activated && (activated->get_state_flags() & Gtk::STATE_FLAG_ACTIVE));
    })) << "Enter navigated nowhere";
}

void typeText(Gtk::Window& w, const std::string& text) {
    for (char c : text) sendKey(w, gdk_unicode_to_keyval(static_cast<unsigned char>(c)));
}

// ---- Surf action ----

struct SurfCase {
    const char* name;
    std::optional<std::string> stored;  // the remembered address at start
    std::vector<std::string> surfed;    // texts surfed to, in order
    std::vector<std::string> list;      // the address list afterwards
};
void PrintTo(const SurfCase& c, std::ostream* os) { *os << c.name; }


const SurfCase kSurfCases[] = {
    {"OneAddressIsAppended", std::nullopt, {"http://www.nba.com/"}, {"", "http://www.nba.com/"}},
    {"ListGrowsByOnePerSurf", "http://start.example/", {"a.example", "b.example", "c.example"},
     {"http://start.example/", "a.example", "b.example", "c.example"}},
    {"DuplicatesAreKept", std::nullopt, {"nba.com", "nba.com"}, {"", "nba.com", "nba.com"}},
    {"EmptyTextIsOpenedListedAndStored", "http://start.example/", {""}, {"http://start.example/", ""}},
    {"TextIsHandedOnUntrimmed", std::nullopt, {"  www.nba.com  "}, {"", "  www.nba.com  "}},
    {"LowerCasePhraseSurfs", std::nullopt, {"vtxawh pq qip stia"}, {"", "vtxawh pq qip stia"}},
    {"UpperCasePhraseSurfs", std::nullopt, {"VTXAWH PQ QIP STIA"}, {"", "VTXAWH PQ QIP STIA"}},
    {"PhraseWithTrailingBlankSurfs", std::nullopt, {"Vtxawh pq qip stia "}, {"", "Vtxawh pq qip stia "}},
};

class SurfAction : public BrowserFixture, public ::testing::WithParamInterface<SurfCase> {};

TEST_P(SurfAction, OpensAppendsAndStoresEachText) {
    if (GetParam().stored) settings.set("MRURL", "0", *GetParam().stored);
    frmBrowser& w = load();
    settings.writes.clear();
    std::vector<Write> expectedWrites;
    for (const std::string& text : GetParam().surfed) {
        w.Combo1.get_entry()->set_text(text);
        w.Command2.clicked();
        for (const Write& write : surfWrites(text)) expectedWrites.push_back(write);
    }
    EXPECT_EQ(web.navigations, GetParam().surfed);
    EXPECT_EQ(addressList(w), GetParam().list);
    // The slot is written first, then the count, once per surf.
    EXPECT_EQ(settings.writes, expectedWrites);
    EXPECT_EQ(settings.get("MRURL", "0"), GetParam().surfed.back());
    EXPECT_EQ(settings.get("cbocount", "count"), "0");
    EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, SurfAction, ::testing::ValuesIn(kSurfCases),
                         [](const auto& row) { return std::string(row.param.name); });

using AddressBar = BrowserFixture;

TEST_F(AddressBar, EasterEggAnswersAndDoesNothingElse) {
    settings.set("MRURL", "0", "http://kept.example/");
    frmBrowser& w = load();
    settings.writes.clear();
    w.Command1.grab_default();
    w.Combo1.get_entry()->set_text("Vtxawh pq qip stia");
    w.Command2.clicked();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].prompt, "hell yeah");
    EXPECT_EQ(dialogs.messages[0].title, "Tallpine");
    EXPECT_TRUE(web.calls.empty());
    EXPECT_EQ(addressList(w), (std::vector<std::string>{"http://kept.example/"}));
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(w.defaultButton(), &w.Command2);  // Surf became the default before the check
}

TEST_F(AddressBar, SurfMakesSurfTheDefaultButton) {
    frmBrowser& w = load();
    w.Command1.grab_default();
    w.Combo1.get_entry()->set_text("nba.com");
    w.Combo1_Click();
    EXPECT_EQ(w.defaultButton(), &w.Command2);
}

// Choosing an entry, as the mouse or the arrow keys do, surfs to it and
// appends it again.
TEST_F(AddressBar, ChoosingAnEntrySurfsToIt) {
    settings.set("MRURL", "0", "http://first.example/");
    frmBrowser& w = load();
    w.Combo1.get_entry()->set_text("http://second.example/");
    w.Combo1_Click();
    settings.writes.clear();
    web.clear();
    w.Combo1.set_active(0);
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"http://first.example/"}));
    EXPECT_EQ(addressList(w), (std::vector<std::string>{"http://first.example/", "http://second.example/",
                                                        "http://first.example/"}));
    EXPECT_EQ(settings.writes, surfWrites("http://first.example/"));
}

// Choosing the same entry a second time from the opened list is a choice
// too, even when the page events have not reset the text in between.
TEST_F(AddressBar, ChoosingTheSameEntryAgainFromTheListSurfsAgain) {
    settings.set("MRURL", "0", "http://first.example/");
    frmBrowser& w = show();
    web.clear();
    w.Combo1.set_active(0);
    w.Combo1.popup();
    pumpEvents();
    w.Combo1.set_active(0);
    w.Combo1.popdown();
    pumpEvents();
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"http://first.example/", "http://first.example/"}));
}

// The page events set the text of the address bar; that is no choice from
// the list and must not open, list or store anything, also while an entry
// chosen earlier is still the active one.
TEST_F(AddressBar, TextSetByThePageDoesNotSurf) {
    settings.set("MRURL", "0", "http://first.example/");
    frmBrowser& w = load();
    w.Combo1.set_active(0);
    const auto listBefore = addressList(w);
    settings.writes.clear();
    web.clear();
    web.url = "http://first.example/landing.htm";
    web.title = "Landing";
    web.raiseNavigateComplete2(web.url);
    web.url = "http://first.example/other.htm";
    web.raiseCommandStateChange(CSC_NAVIGATEBACK, true);
    web.raiseDocumentComplete(web.url);
    EXPECT_EQ(w.Combo1.get_entry()->get_text(), "http://first.example/other.htm");
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(addressList(w), listBefore);
}

// ---- Restoring at load ----

struct RestoreCase {
    const char* name;
    std::optional<std::string> stored;
    std::string entry;
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }


const RestoreCase kRestoreCases[] = {
    {"StoredAddress", "http://www.nba.com/", "http://www.nba.com/"},
    {"NothingStoredGivesOneEmptyEntry", std::nullopt, ""},
    {"StoredEmptyText", "", ""},
};

class RecentAddress : public BrowserFixture, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RecentAddress, ListStartsWithExactlyOneEntry) {
    if (GetParam().stored) settings.set("MRURL", "0", *GetParam().stored);
    frmBrowser& w = load();
    EXPECT_EQ(addressList(w), (std::vector<std::string>{GetParam().entry}));
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_TRUE(web.navigations.empty());
}

INSTANTIATE_TEST_SUITE_P(Slots, RecentAddress, ::testing::ValuesIn(kRestoreCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AddressBar, RestartShowsOnlyTheLastAddress) {
    frmBrowser& first = load();
    for (const char* address : {"http://a.example/", "http://b.example/"}) {
        first.Combo1.get_entry()->set_text(address);
        first.Command2_Click();
    }
    window.reset();  // closing writes nothing
    pumpEvents();
    frmBrowser& second = load();
    EXPECT_EQ(addressList(second), (std::vector<std::string>{"http://b.example/"}));
    EXPECT_EQ(settings.get("cbocount", "count"), "0");
}

// ---- Default-button rule, with real events on the shown window ----

class AddressBarEvents : public BrowserFixture {
protected:
    void focusAddressBar(frmBrowser& w) {
        w.Text1.grab_focus();
        pumpEvents();
        w.Combo1.get_entry()->grab_focus();
        pumpEvents();
    }
};

TEST_F(AddressBarEvents, FocusMakesSurfTheDefault) {
    frmBrowser& w = showFocused();
    w.Text1.grab_focus();
    pumpEvents();
    w.Command1.grab_default();
    w.Combo1.get_entry()->grab_focus();
    pumpEvents();
    EXPECT_TRUE(w.Combo1.get_entry()->has_focus());
    EXPECT_EQ(w.defaultButton(), &w.Command2);
}

TEST_F(AddressBarEvents, KeyPressTakesSearchsDefaultAwayAndLeavesSurfs) {
    frmBrowser& w = showFocused();
    focusAddressBar(w);
    w.Command1.grab_default();
    sendKey(w, GDK_KEY_n);
    EXPECT_EQ(w.defaultButton(), nullptr);
    EXPECT_EQ(w.Combo1.get_entry()->get_text(), "n");  // the character is still typed
    w.Command2.grab_default();
    sendKey(w, GDK_KEY_b);
    EXPECT_EQ(w.defaultButton(), &w.Command2);
    EXPECT_EQ(w.Combo1.get_entry()->get_text(), "nb");
}

TEST_F(AddressBarEvents, EnterInTheAddressBarSurfs) {
    frmBrowser& w = showFocused();
    const auto listBefore = addressList(w);
    focusAddressBar(w);
    w.Combo1.get_entry()->set_text("");
    typeText(w, "www.nba.com");
    pressEnter(w, web);
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"www.nba.com"}));  // once, not twice
    auto expectedList = listBefore;
    expectedList.push_back("www.nba.com");
    EXPECT_EQ(addressList(w), expectedList);
    EXPECT_EQ(settings.writes, surfWrites("www.nba.com"));
}

TEST_F(AddressBarEvents, KeypadEnterSurfsToo) {
    frmBrowser& w = showFocused();
    focusAddressBar(w);
    w.Combo1.get_entry()->set_text("espn.com");
    pressEnter(w, web, GDK_KEY_KP_Enter);
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"espn.com"}));
    EXPECT_EQ(settings.writes, surfWrites("espn.com"));
}

// With no default button Enter reaches the address bar's own key handler,
// which opens the text without listing or storing it.
TEST_F(AddressBarEvents, EnterWithoutDefaultButtonOpensWithoutRecording) {
    frmBrowser& w = showFocused();
    focusAddressBar(w);
    const auto listBefore = addressList(w);
    w.Combo1.get_entry()->set_text("nba.com");
    w.unset_default();
    pressEnter(w, web);
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"nba.com"}));
    EXPECT_EQ(addressList(w), listBefore);
    EXPECT_TRUE(settings.writes.empty());
}

// What the user is typing gives way to the page's address on each of the
// three events that set the address bar; the list stays as it is.
TEST_F(AddressBarEvents, TypedTextIsReplacedByThePageAddress) {
    frmBrowser& w = showFocused();
    focusAddressBar(w);
    const auto listBefore = addressList(w);
    web.url = "http://www.nba.com/";
    web.title = "NBA.com";
    const std::vector<std::pair<const char*, std::function<void()>>> events = {
        {"CommandStateChange", [&] { web.raiseCommandStateChange(CSC_NAVIGATEFORWARD, false); }},
        {"NavigateComplete2", [&] { web.raiseNavigateComplete2("http://www.nba.com/"); }},
        {"DocumentComplete", [&] { web.raiseDocumentComplete("http://www.nba.com/"); }},
    };
    for (const auto& [name, raise] : events) {
        SCOPED_TRACE(name);
        w.Combo1.get_entry()->set_text("");
        typeText(w, "www.esp");
        ASSERT_EQ(w.Combo1.get_entry()->get_text(), "www.esp");
        raise();
        EXPECT_EQ(w.Combo1.get_entry()->get_text(), "http://www.nba.com/");
    }
    EXPECT_EQ(addressList(w), listBefore);
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_TRUE(settings.writes.empty());
}

// The arrow keys in the address bar move through the list; each entry they
// land on is a choice and surfs.
TEST_F(AddressBarEvents, ArrowKeysChooseEntries) {
    settings.set("MRURL", "0", "http://first.example/");
    frmBrowser& w = showFocused();
    focusAddressBar(w);
    w.Combo1.get_entry()->set_text("http://second.example/");
    w.Combo1_Click();
    web.clear();
    w.Combo1.set_active(0);
    web.clear();
    sendKey(w, GDK_KEY_Down);
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"http://second.example/"}));
    EXPECT_EQ(w.Combo1.get_entry()->get_text(), "http://second.example/");
}


// ---- The open list ----

// The address bar's pop-up list as it is on screen: the shown pop-up window
// that belongs to the window, and the rows inside it.
Gtk::Window* openList(frmBrowser& w) {
    for (Gtk::Window* candidate : Gtk::Window::list_toplevels())
        if (candidate->get_window_type() == Gtk::WINDOW_POPUP && candidate->get_visible() &&
            candidate->get_transient_for() == &w)
            return candidate;
    return nullptr;
}

Gtk::TreeView* rowsOf(Gtk::Window& list) {
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(list.get_child());
    return scroller ? dynamic_cast<Gtk::TreeView*>(scroller->get_child()) : nullptr;
}

struct Key {
    guint keyval;
    guint state = 0;
};

struct ListKeysCase {
    const char* name;
    std::vector<Key> keys;            // pressed in the address bar
    bool openAfter;                   // the list is still open afterwards
    std::vector<std::string> surfed;  // the surf actions they ran
};
void PrintTo(const ListKeysCase& c, std::ostream* os) { *os << c.name; }

constexpr Key kAltDown{GDK_KEY_Down, GDK_MOD1_MASK};
constexpr Key kAltUp{GDK_KEY_Up, GDK_MOD1_MASK};
constexpr Key kF4{GDK_KEY_F4};
constexpr Key kUp{GDK_KEY_Up};
constexpr Key kDown{GDK_KEY_Down};
constexpr Key kEnd{GDK_KEY_End};
constexpr Key kHome{GDK_KEY_Home};
constexpr Key kEnter{GDK_KEY_Return};
constexpr Key kEscape{GDK_KEY_Escape};

const std::string kFirst = "http://first.example/";
const std::string kSecond = "http://second.example/";
const std::string kThird = "http://third.example/";

// The list holds kFirst, kSecond, kThird; nothing is chosen yet.
const ListKeysCase kListKeysCases[] = {
    {"AltDownOpens", {kAltDown}, true, {}},
    {"F4Opens", {kF4}, true, {}},
    {"EscapeClosesWithoutSurfing", {kAltDown, kEscape}, false, {}},
    {"F4Closes", {kF4, kF4}, false, {}},
    {"AltUpCloses", {kAltDown, kAltUp}, false, {}},
    {"MovingDoesNotChoose", {kF4, kDown, kDown, kEnd, kUp}, true, {}},
    {"DownThenEnterChoosesTheFirst", {kF4, kDown, kEnter}, false, {kFirst}},
    {"UpFromNothingIsTheLast", {kF4, kUp, kEnter}, false, {kThird}},
    {"EndThenEnterChoosesTheLast", {kAltDown, kEnd, kEnter}, false, {kThird}},
    {"StepsStopAtTheEnds", {kF4, kHome, kUp, kUp, kDown, kDown, kDown, kDown, kUp, kEnter}, false, {kSecond}},
    {"EnterWithNoRowHighlightedOnlyCloses", {kF4, kEnter}, false, {}},
    {"ReopeningHighlightsTheChosenEntry", {kF4, kDown, kDown, kEnter, kF4, kEnter}, false, {kSecond, kSecond}},
};

class ListKeys : public AddressBarEvents, public ::testing::WithParamInterface<ListKeysCase> {};

TEST_P(ListKeys, OpenMoveChooseAndClose) {
    settings.set("MRURL", "0", kFirst);
    frmBrowser& w = showFocused();
    w.Combo1.append(kSecond);
    w.Combo1.append(kThird);
    focusAddressBar(w);
    w.Combo1.get_entry()->set_text("typed.example");
    for (const Key& key : GetParam().keys) sendKey(w, key.keyval, key.state);
    EXPECT_EQ(w.Combo1.is_popup_shown(), GetParam().openAfter);
    EXPECT_EQ(openList(w) != nullptr, GetParam().openAfter);
    EXPECT_EQ(web.navigations, GetParam().surfed);
    if (GetParam().surfed.empty()) {
        EXPECT_EQ(w.Combo1.get_entry()->get_text(), "typed.example");
        EXPECT_EQ(addressList(w), (std::vector<std::string>{kFirst, kSecond, kThird}));
        EXPECT_TRUE(settings.writes.empty());
    } else {
        EXPECT_EQ(w.Combo1.get_entry()->get_text(), GetParam().surfed.back());
        EXPECT_EQ(addressList(w).back(), GetParam().surfed.back());
    }
    EXPECT_TRUE(w.Combo1.get_entry()->has_focus());
}

INSTANTIATE_TEST_SUITE_P(Keys, ListKeys, ::testing::ValuesIn(kListKeysCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Typing while the list is open closes it and the key goes on to the text.
TEST_F(AddressBarEvents, TypingClosesTheListAndTypes) {
    frmBrowser& w = showFocused();
    focusAddressBar(w);
    w.Combo1.get_entry()->set_text("nba");
    w.Combo1.get_entry()->set_position(-1);
    sendKey(w, GDK_KEY_F4);
    ASSERT_TRUE(w.Combo1.is_popup_shown());
    sendKey(w, GDK_KEY_period);
    EXPECT_FALSE(w.Combo1.is_popup_shown());
    EXPECT_EQ(w.Combo1.get_entry()->get_text(), "nba.");
    EXPECT_TRUE(web.navigations.empty());
}

TEST_F(AddressBarEvents, ClickingARowChoosesIt) {
    settings.set("MRURL", "0", kFirst);
    frmBrowser& w = showFocused();
    w.Combo1.append(kSecond);
    w.Combo1.append(kThird);
    w.Combo1.popup();
    pumpEvents();
    Gtk::Window* list = openList(w);
    ASSERT_NE(list, nullptr);
    Gtk::TreeView* rows = rowsOf(*list);
    ASSERT_NE(rows, nullptr);
    Gdk::Rectangle cell;
    rows->get_cell_area(Gtk::TreeModel::Path("1"), *rows->get_column(0), cell);
    clickAt(rows->get_bin_window()->gobj(), cell.get_x() + 5, cell.get_y() + cell.get_height() / 2.0);
    EXPECT_EQ(web.navigations, (std::vector<std::string>{kSecond}));
    EXPECT_EQ(addressList(w), (std::vector<std::string>{kFirst, kSecond, kThird, kSecond}));
    EXPECT_EQ(settings.writes, surfWrites(kSecond));
    EXPECT_FALSE(w.Combo1.is_popup_shown());
}

// A click elsewhere while the list is open only closes it.
TEST_F(AddressBarEvents, ClickingOutsideTheListClosesIt) {
    settings.set("MRURL", "0", kFirst);
    frmBrowser& w = showFocused();
    w.Combo1.popup();
    pumpEvents();
    ASSERT_TRUE(w.Combo1.is_popup_shown());
    clickAt(w.get_window()->gobj(), 5, w.get_height() - 5.0);
    EXPECT_FALSE(w.Combo1.is_popup_shown());
    EXPECT_EQ(openList(w), nullptr);
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_TRUE(settings.writes.empty());
}

// A long session's list: it opens with a few rows on screen, closes, and
// its last entry can be chosen like any other.
TEST_F(AddressBarEvents, LongListOpensClosesAndChoosesItsLastEntry) {
    frmBrowser& w = showFocused();
    focusAddressBar(w);
    for (int i = 1; i < 30000; ++i) w.Combo1.append("http://www.nba.com/team/" + std::to_string(i));
    ASSERT_EQ(w.Combo1.size(), 30000);
    sendKey(w, GDK_KEY_Down, GDK_MOD1_MASK);
    ASSERT_TRUE(w.Combo1.is_popup_shown());
    Gtk::Window* list = openList(w);
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->get_height(), 0);
    EXPECT_LT(list->get_height(), w.get_screen()->get_height() / 2);
    EXPECT_EQ(list->get_width(), w.Combo1.get_allocated_width());
    sendKey(w, GDK_KEY_Escape);
    EXPECT_FALSE(w.Combo1.is_popup_shown());
    EXPECT_TRUE(web.navigations.empty());

    w.Combo1.popup();
    pumpEvents();
    sendKey(w, GDK_KEY_End);
    sendKey(w, GDK_KEY_Return);
    const std::string last = "http://www.nba.com/team/29999";
    EXPECT_EQ(web.navigations, (std::vector<std::string>{last}));
    EXPECT_EQ(w.Combo1.get_entry()->get_text(), last);
    EXPECT_EQ(w.Combo1.size(), 30001);
    EXPECT_EQ(settings.get("MRURL", "0"), last);
    EXPECT_FALSE(w.Combo1.is_popup_shown());
}

// Screen readers see a combo box named after its label, holding the entry
// and the list, whose rows read as the addresses, also while it is closed.
TEST_F(AddressBar, ScreenReadersSeeAComboBoxWithItsRows) {
    settings.set("MRURL", "0", kFirst);
    frmBrowser& w = load();
    w.Combo1.append(kSecond);
    AtkObject* combo = w.Combo1.get_accessible()->gobj();
    EXPECT_EQ(atk_object_get_role(combo), ATK_ROLE_COMBO_BOX);
    EXPECT_STREQ(atk_object_get_name(combo), "Location:");
    const int children = atk_object_get_n_accessible_children(combo);
    ASSERT_GE(children, 2);
    AtkObject* rows = atk_object_ref_accessible_child(combo, children - 1);
    ASSERT_TRUE(rows && ATK_IS_TABLE(rows));
    EXPECT_EQ(atk_object_get_parent(rows), combo);
    std::vector<std::string> names;
    for (int row = 0; row < atk_table_get_n_rows(ATK_TABLE(rows)); ++row) {
        AtkObject* cell = atk_table_ref_at(ATK_TABLE(rows), row, 0);
        names.push_back(cell && atk_object_get_name(cell) ? atk_object_get_name(cell) : "<unnamed>");
        if (cell) g_object_unref(cell);
    }
    g_object_unref(rows);
    EXPECT_EQ(names, (std::vector<std::string>{kFirst, kSecond}));
}

}  // namespace
}  // namespace tallpine::testing
