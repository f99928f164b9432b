// The address bar: the surf action, the list and the remembered address,
// and the default-button rule with real key and focus events.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/browser_fixture.h"

namespace tallpine::testing {

// The store's write log, readable in failure messages.
using Write = struct FakeSettingsStore::Write;
void PrintTo(const Write& w, std::ostream* os) {
    *os << w.app << "/" << w.section << "/" << w.key << "=\"" << w.value << "\"";
}

namespace {

std::vector<std::string> addressList(frmBrowser& w) {
    std::vector<std::string> list;
    for (const auto& row : w.Combo1.get_model()->children()) {
        Glib::ustring text;
        row.get_value(0, text);
        list.push_back(text);
    }
    return list;
}

std::vector<Write> surfWrites(const std::string& address) {
    return {{"Tallpine", "MRURL", "0", address}, {"Tallpine", "cbocount", "count", "0"}};
}

// Puts a key press and its release through GTK's event dispatch, as the
// window system delivers them: to the window, which hands them to the
// focused widget.
void sendKey(Gtk::Window& w, guint keyval, guint state = 0) {
    GdkWindow* gdkWindow = w.get_window()->gobj();
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(gdkWindow));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = state;
        event->key.keyval = keyval;
        if (count > 0) {
            event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
            event->key.group = static_cast<guint8>(keys[0].group);
        }
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    g_free(keys);
    pumpEvents();
}

// Enter, and the time a push button takes to show itself pressed before it
// reports the click when the window activates it as its default.
void pressEnter(Gtk::Window& w, guint keyval = GDK_KEY_Return) {
    sendKey(w, keyval);
    pumpEventsFor(400);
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
                         [](const auto& info) { return std::string(info.param.name); });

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
                         [](const auto& info) { return std::string(info.param.name); });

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
    frmBrowser& showFocused() {
        frmBrowser& w = show();
        if (!w.is_active()) {
            // Without a window manager the window may not be given the
            // keyboard; tell it that it has it, as the window system would.
            GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
            event->focus_change.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
            event->focus_change.send_event = TRUE;
            event->focus_change.in = TRUE;
            gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(
                                            gdk_window_get_display(w.get_window()->gobj()))));
            gtk_main_do_event(event);
            gdk_event_free(event);
            pumpEvents();
        }
        web.clear();
        settings.writes.clear();
        return w;
    }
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
    pressEnter(w);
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
    pressEnter(w, GDK_KEY_KP_Enter);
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
    pressEnter(w);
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

}  // namespace
}  // namespace tallpine::testing
