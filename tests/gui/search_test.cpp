// The Search button, the search box's default-button rule and the engine
// menu on the real main window, over the fake web view and settings.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

#include "browser/search/engines.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/synthetic_keys.h"

namespace tallpine::testing {
namespace {

// The store's record of a write; named with "struct" because the store also
// has a Write member function.
using FakeWrite = struct FakeSettingsStore::Write;

// The search box's designed prompt, searched as it stands with its spaces encoded as %20.
const std::string kPromptSearch = "http://www.google.com/search?q=Enter%20your%20search%20keyword%20here";

// ---- Search button ----

struct ClickCase {
    const char* name;
    // Set in the store before load; nullopt leaves the setting absent.
    std::optional<std::string> stored;  // the Engine setting; nullopt: absent
    const char* keyword;                // nullptr: leave the box as designed
    // The addresses expected from one click, in order; empty means the click navigates nowhere.
    std::vector<std::string> navigations;
};

std::string clickCaseName(const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; }

// Engine keys are matched case-sensitively ("Google" and the unknown "bing" navigate nowhere).
// '&', '#' and space reach the query as %26, %23 and %20. An empty box gives the engine's prefix
// followed directly by its suffix.
const ClickCase kClickCases[] = {
    {"NoSettingSearchesGoogle", std::nullopt, "Kobe Bryant", {"http://www.google.com/search?q=Kobe%20Bryant"}},
    {"UntouchedPromptIsSearchedAsItStands", std::nullopt, nullptr, {kPromptSearch}},
    {"EmptyValueSearchesThePortalOnce", "", "bulls",
     {"http://www.search.com/search?channel=1&tag=st.se.fd..sch&q=bulls"}},
    {"DogpileWithoutAMenuItemStillSearches", "dogpile", "spurs",
     {"http://search.dogpile.com/texis/search?q=spurs&geo=no&fs=web"}},
    {"EmptyBoxGivesPrefixThenSuffix", "altavista", "", {"http://www.altavista.com/sites/search/web?q=&pg=q&kl=XX"}},
    {"AmpersandAndHashReachTheServiceWhole", "google", "AT&T C#", {"http://www.google.com/search?q=AT%26T%20C%23"}},
    {"CapitalGoogleNavigatesNowhere", "Google", "knicks", {}},
    {"UnknownKeyNavigatesNowhere", "bing", "knicks", {}},
};

class SearchClick : public BrowserFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SearchClick, NavigatesToTheQueryAddressOnceOrNotAtAll) {
    const ClickCase& c = GetParam();
    // The setting is written before load so the window starts from it. Clearing the view and the
    // store's writes after load leaves only the click's own effects to check.
    if (c.stored) settings.set("Home", "Engine", *c.stored);
    frmBrowser& w = load();
    if (c.keyword) w.Text1.set_text(c.keyword);
    web.clear();
    settings.writes.clear();

    // Emitting the clicked signal runs the same handler a real press would.
    w.Command1.clicked();  // as the user presses Search

    EXPECT_EQ(web.navigations, c.navigations);
    EXPECT_EQ(web.calls.size(), c.navigations.size()) << "a search makes no other web view call";
    EXPECT_TRUE(settings.writes.empty()) << "a search never rewrites the setting";
    // The setting ends as it started, and an absent one stays absent.
    EXPECT_EQ(settings.get("Home", "Engine"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Engines, SearchClick, ::testing::ValuesIn(kClickCases), clickCaseName);

using Search = BrowserFixture;

// Each click reads the setting again: the first, with none stored, uses the default engine;
// "yahoo" switches the next search; the unknown "nope" adds no navigation, so two addresses are
// recorded.
TEST_F(Search, ReadsTheEngineAfreshAtEveryClick) {
    frmBrowser& w = load();
    w.Text1.set_text("heat");
    web.clear();
    w.Command1_Click();
    settings.set("Home", "Engine", "yahoo");
    w.Command1_Click();
    settings.set("Home", "Engine", "nope");
    w.Command1_Click();
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"http://www.google.com/search?q=heat",
                                                         "http://search.yahoo.com/bin/search?p=heat"}));
}

// Activating an engine item only changes the setting. The next Search click uses it, and the box
// keeps its text.
TEST_F(Search, MenuChoiceChangesTheVeryNextSearch) {
    frmBrowser& w = load();
    w.Text1.set_text("jazz");
    web.clear();
    w.menuItem("mnulycos")->activate();
    EXPECT_TRUE(web.navigations.empty()) << "choosing an engine runs no search";
    w.Command1_Click();
    EXPECT_EQ(web.navigations,
              (std::vector<std::string>{"http://search.lycos.com/main/default.asp?lpv=1&loc=searchhp&query=jazz"}));
    EXPECT_EQ(w.Text1.get_text(), "jazz");
}

// ---- Engine menu ----

using EngineMenu = BrowserFixture;

// Each child is compared in order with its kEngineMenu row: name, lookup by that name, visibility,
// and either a separator (caption "-") or a captioned check item that starts unticked.
TEST_F(EngineMenu, HasTheDesignedItemsInOrder) {
    frmBrowser& w = create();
    Gtk::Menu& menu = w.submenuOf("mnuintegratedsearchengine");
    std::vector<Gtk::Widget*> children = menu.get_children();
    ASSERT_EQ(children.size(), kEngineMenu.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const EngineItem& row = kEngineMenu[i];
        SCOPED_TRACE(std::string(row.name));
        auto* item = dynamic_cast<Gtk::MenuItem*>(children[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->get_name(), std::string(row.name));
        EXPECT_EQ(item, w.menuItem(row.name));
        EXPECT_EQ(item->get_visible(), row.shown);
        if (row.caption == "-") {
            EXPECT_NE(dynamic_cast<Gtk::SeparatorMenuItem*>(item), nullptr);
        } else {
            EXPECT_EQ(item->get_label(), std::string(row.caption));
            EXPECT_NE(dynamic_cast<Gtk::CheckMenuItem*>(item), nullptr) << "engine items carry a tick";
            EXPECT_FALSE(w.isChecked(row.name)) << "all items start unticked";
        }
    }
    // The visible menu ends with "CNN News Search".
    Gtk::Widget* lastShown = nullptr;
    // Hidden rows can come after it, so the last visible child is found by scanning every child.
    for (Gtk::Widget* child : children)
        if (child->get_visible()) lastShown = child;
    EXPECT_EQ(lastShown, w.menuItem("mnucnnnewssearch"));
}

// The engine menu sits on the menu bar directly before the favorites menu. Its label carries an
// underscore mnemonic before "Search".
TEST_F(EngineMenu, PlacedBetweenFanForumsAndEditMyFavoriteButtons) {
    frmBrowser& w = create();
    std::vector<Gtk::Widget*> top = w.menuBar.get_children();
    auto at = std::find(top.begin(), top.end(), w.menuItem("mnuintegratedsearchengine"));
    ASSERT_NE(at, top.end());
    ASSERT_NE(at + 1, top.end());
    EXPECT_EQ(*(at + 1), w.menuItem("mnueditmyfavorites"));
    EXPECT_EQ(dynamic_cast<Gtk::MenuItem*>(*at)->get_label(), "Integrated _Search Engine");
}

// Returns ticked item names in menu order, so a comparison with a single-name vector also checks
// that only one item is ticked.
std::vector<std::string> tickedItems(const frmBrowser& w) {
    std::vector<std::string> ticked;
    for (const EngineItem& item : kEngineMenu)
        if (w.isChecked(item.name)) ticked.emplace_back(item.name);
    return ticked;
}

struct ChoiceCase {
    const char* name;
    const char* tickedBefore;  // restored from the setting at load
    const char* chosen;
    // The key written can differ from the item's name: mnudogpile stores "hotbot", and
    // mnuaskjeeves stores "ask jeeves" with its space.
    const char* storedKey;
};

std::string choiceCaseName(const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; }

// "overture" is restored as a tick on the hidden mnugotosearch item, and "dogpile" ticks nothing
// at load; both cases check that a choice still leaves only the chosen item ticked.
const ChoiceCase kChoiceCases[] = {
    {"LycosOverNewsCom", "newscomsearch", "mnulycos", "lycos"},
    {"TickedItemAgain", "google", "mnugoogle", "google"},
    {"HotBotStoresHotbot", "google", "mnudogpile", "hotbot"},
    {"AskJeevesStoresItsSpace", "yahoo", "mnuaskjeeves", "ask jeeves"},
    {"ChoiceClearsAHiddenTick", "overture", "mnuyahoonews", "yahoonews"},
    {"ChoiceWithNothingTicked", "dogpile", "mnuexcite", "excite"},
};

class EngineChoice : public BrowserFixture, public ::testing::WithParamInterface<ChoiceCase> {};

// The user activates the item, so GTK's own toggling of the tick is part of
// what is checked.
TEST_P(EngineChoice, StoresTheKeyFirstThenLeavesOnlyThatItemTicked) {
    const ChoiceCase& c = GetParam();
    settings.set("Home", "Engine", c.tickedBefore);
    frmBrowser& w = load();
    const std::vector<std::string> ticksBefore = tickedItems(w);
    web.clear();
    settings.writes.clear();
    std::vector<std::string> ticksAtWrite;
    // Records the ticks at the moment of the write, so the test can show the key was stored before
    // any tick changed.
    settings.onWrite = [&](const struct FakeSettingsStore::Write&) { ticksAtWrite = tickedItems(w); };

    w.menuItem(c.chosen)->activate();

    ASSERT_EQ(settings.writes.size(), 1u);
    // A single write to the Tallpine store, section Home, key Engine, holding the chosen item's
    // key.
    EXPECT_EQ(settings.writes[0], (FakeWrite{"Tallpine", "Home", "Engine", c.storedKey}));
    EXPECT_EQ(ticksAtWrite, ticksBefore) << "the key is written before any tick changes";
    EXPECT_EQ(tickedItems(w), std::vector<std::string>{c.chosen});
    EXPECT_TRUE(web.calls.empty()) << "choosing an engine touches no page";
}

INSTANTIATE_TEST_SUITE_P(Choices, EngineChoice, ::testing::ValuesIn(kChoiceCases), choiceCaseName);

struct RestoreCase {
    const char* name;
    std::optional<std::string> stored;
    std::vector<std::string> ticked;
};

std::string restoreCaseName(const ::testing::TestParamInfo<RestoreCase>& info) { return info.param.name; }

// Both an empty value and "search" tick the search portal item. Hidden items are still ticked.
// "dogpile" and the capitalised "Google" match no item, so nothing is ticked.
const RestoreCase kRestoreCases[] = {
    {"FirstRunTicksGoogle", std::nullopt, {"mnugoogle"}},
    {"KnownKey", "yahoonews", {"mnuyahoonews"}},
    {"EmptyTicksSearchPortal", "", {"mnusearchcom"}},
    {"SearchTicksSearchPortal", "search", {"mnusearchcom"}},
    {"DogpileTicksNothing", "dogpile", {}},
    {"HiddenOvertureIsTicked", "overture", {"mnugotosearch"}},
    {"HiddenDownloadIsTicked", "downloadcom", {"mnudownloadcom"}},
    {"CapitalGoogleTicksNothing", "Google", {}},
};

class EngineRestore : public BrowserFixture, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(EngineRestore, TicksTheStoredEngineAndRewritesNothing) {
    const RestoreCase& c = GetParam();
    if (c.stored) settings.set("Home", "Engine", *c.stored);
    frmBrowser& w = load();
    EXPECT_EQ(tickedItems(w), c.ticked);
    EXPECT_EQ(settings.get("Home", "Engine"), c.stored);
    // Loading may write other keys, but never Engine.
    for (const auto& write : settings.writes) EXPECT_NE(write.key, "Engine");
}

INSTANTIATE_TEST_SUITE_P(StoredValues, EngineRestore, ::testing::ValuesIn(kRestoreCases), restoreCaseName);

// ---- Default button, with real events on the shown window ----

class SearchBoxKeys : public BrowserFixture {
protected:
    frmBrowser& w() { return *window; }
    void SetUp() override {
        // A shown window receives real focus and key events, so the default-button changes come
        // from GTK's own event handling.
        show();
        // Start in the address bar, as a user coming from there would.
        focus(*w().Combo1.get_entry());
        web.clear();
    }
    // Sends a synthetic key press to the shown window, which passes it to the focused widget.
    void typeKey(guint keyval) { sendKey(w(), keyval); }
    // Moves the keyboard focus; the window is active, so the control gets its
    // focus-in event.
    void focus(Gtk::Widget& widget) {
        widget.grab_focus();
        pumpEvents();
    }
};

TEST_F(SearchBoxKeys, FocusMakesSearchTheDefault) {
    // Command2 is made the default first, so the check afterwards shows that focusing the search
    // box moves the default to Command1.
    w().Command2.grab_default();
    ASSERT_EQ(w().defaultButton(), &w().Command2);
    focus(w().Text1);
    ASSERT_TRUE(w().Text1.has_focus());
    EXPECT_EQ(w().defaultButton(), &w().Command1);
}

TEST_F(SearchBoxKeys, TypingMakesSearchTheDefaultAndStillTypes) {
    focus(w().Text1);
    w().Text1.set_text("");
    // What the address bar does when focused or typed in.
    w().Command2.grab_default();
    typeKey(GDK_KEY_n);
    typeKey(GDK_KEY_b);
    // GDK_KEY_A is the capital letter, so the box must read "nbA"; taking the default must not
    // swallow or change any typed key.
    typeKey(GDK_KEY_A);
    EXPECT_EQ(w().Text1.get_text(), "nbA");
    EXPECT_EQ(w().defaultButton(), &w().Command1);
    EXPECT_TRUE(web.navigations.empty());
}

// The address bar took the default while the user typed there; Enter in the
// search box must still search, not surf.
TEST_F(SearchBoxKeys, EnterAfterTheAddressBarHadTheDefaultSearches) {
    focus(w().Text1);
    w().Text1.set_text("suns");
    w().Command2.grab_default();
    // Enter activates the window's default button. The box took the default back from Command2, so
    // Enter presses Search.
    typeKey(GDK_KEY_Return);
    // A button activated by Enter shows itself pressed for a moment before
    // it raises Click: the wait lasts until it is up again.
    ASSERT_TRUE(pumpUntil([&] {
        return !web.navigations.empty() && !(w().Command1.get_state_flags() & Gtk::STATE_FLAG_ACTIVE);
    })) << "Enter searched nowhere";
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"http://www.google.com/search?q=suns"}));
}

}  // namespace
}  // namespace tallpine::testing
