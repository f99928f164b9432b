// The ten favourite slots on a window over fakes: using, filling, editing,
// the tooltips, and the three ways of reaching a slot.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "browser/favorites/favorite_slots.h"
#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

using StoreWrites = decltype(FakeSettingsStore::writes);

// Fixture for the ten favourite slots; `tooltip` and `clickMenu` reach the widgets by position and
// by entry name, so each test can drive and check a slot the way a user would.
class FavoriteButtons : public BrowserFixture {
protected:
    // Slot n sits at toolbar position 13 + n: slot 1 is entry 14 and slot 10 is entry 23. A
    // missing item or child gives "<no button>", so the test fails on the comparison instead of
    // crashing.
    std::string tooltip(int n) {
        // A tool item keeps its tooltip on the button inside it, the
        // widget the pointer actually rests on.
        Gtk::ToolItem* item = window->toolbarEntry(13 + n);
        Gtk::Widget* button = item ? item->get_child() : nullptr;
        return button ? std::string(button->get_tooltip_text()) : "<no button>";
    }
    // The settings key of slot n under section "Home", e.g. slot 7 reads "Address7".
    std::string key(int n) { return "Address" + std::to_string(n); }
    void clickMenu(const std::string& name) {
        Gtk::MenuItem* item = window->menuItem(name);
        // ASSERT in a void helper only ends this helper, so the calling test goes on after a
        // missing entry but is already marked failed.
        ASSERT_NE(item, nullptr) << name;
        item->activate();
    }
};

TEST_F(FavoriteButtons, MenusHoldTheTenEntriesWithTheirCaptions) {
    frmBrowser& w = create();
    // The underscore marks the mnemonic in each caption; for slot ten it falls on the 0.
    const char* captions[] = {"_1", "_2", "_3", "_4", "_5", "_6", "_7", "_8", "_9", "1_0"};
    for (int n = 1; n <= 10; ++n) {
        // Every slot has two entries: mnufn, which uses the slot, and mnun, which edits it. Both
        // carry the same caption.
        for (const std::string& name : {"mnuf" + std::to_string(n), "mnu" + std::to_string(n)}) {
            Gtk::MenuItem* item = w.menuItem(name);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->get_label(), captions[n - 1]) << name;
        }
        // The use entries hang in the favourite-buttons submenu and the edit entries hang in the
        // edit-my-favorites submenu.
        EXPECT_EQ(w.menuItem("mnuf" + std::to_string(n))->get_parent(), &w.submenuOf("mnufavoritebuttons"));
        EXPECT_EQ(w.menuItem("mnu" + std::to_string(n))->get_parent(), &w.submenuOf("mnueditmyfavorites"));
    }
}

TEST_F(FavoriteButtons, LoadGivesEachButtonItsOwnAddressOrItsOwnInvitation) {
    settings.set("Home", "Address2", "http://two.example/");
    settings.set("Home", "Address7", "seven");
    settings.set("Home", "Address10", "http://ten.example/");
    settings.set("Home", "Address4", "");  // a key that exists with the empty text
    load();
    EXPECT_EQ(tooltip(1), "Click here to add current website to favorite #1");
    EXPECT_EQ(tooltip(2), "http://two.example/");
    EXPECT_EQ(tooltip(3), "Click here to add current website to favorite #3");
    // Slot four's key exists with the empty text, so its tooltip is that empty text and not the
    // invitation. Whether the key is present, not what it holds, picks between the two.
    EXPECT_EQ(tooltip(4), "");
    EXPECT_EQ(tooltip(7), "seven");
    EXPECT_EQ(tooltip(9), "Click here to add current website to favorite #9");
    EXPECT_EQ(tooltip(10), "http://ten.example/");
    // Loading only reads the slots; no slot is opened on start.
    EXPECT_TRUE(web.navigations.empty());
}

TEST_F(FavoriteButtons, FilledSlotNavigatesToItsAddressAsStoredWithoutAMessage) {
    settings.set("Home", "Address3", "not an address");
    load();
    // Cleared after the setup writes, so the check below sees only what the click itself writes.
    settings.writes.clear();
    window->mnuf_Click(3);
    // The stored text goes to Navigate unchecked, and nothing else is called on the view, not even
    // SetFocus.
    EXPECT_EQ(web.calls, (std::vector<std::string>{"Navigate not an address"}));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(settings.writes.empty());
}

TEST_F(FavoriteButtons, EmptySlotTakesThePageShownThenTellsThenSetsTheTooltip) {
    load();
    web.url = "http://www.nba.example/";
    web.title = "NBA.com";
    std::string tooltipWhileOpen, storedWhileOpen;
    // The fake runs this hook while the message box is open, so it records the store and the
    // tooltip at that moment.
    dialogs.whileMessageOpen = [&](const FakeDialogs::Box&) {
        tooltipWhileOpen = tooltip(4);
        // "<absent>" keeps a missing key apart from one that holds the empty text.
        storedWhileOpen = settings.get("Home", "Address4").value_or("<absent>");
    };
    window->mnuf_Click(4);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].prompt,
              "You added http://www.nba.example/ to favorite button 4.  To access the website in the future, "
              "simply click on button 4.");
    EXPECT_EQ(dialogs.messages[0].title, "NBA.com was added to your favorites");
    // Written before the message; the tooltip follows only once it is dismissed.
    EXPECT_EQ(storedWhileOpen, "http://www.nba.example/");
    EXPECT_EQ(tooltipWhileOpen, "Click here to add current website to favorite #4");
    EXPECT_EQ(tooltip(4), "http://www.nba.example/");
    EXPECT_TRUE(web.navigations.empty());

    // The next use goes there, silently.
    web.url = "http://elsewhere.example/";
    window->mnuf_Click(4);
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"http://www.nba.example/"}));
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(settings.get("Home", "Address4"), "http://www.nba.example/");
}

TEST_F(FavoriteButtons, EmptyPageAddressStoresTheEmptyTextAndTheSlotStaysEmpty) {
    load();
    web.url = "";
    web.title = "";
    window->mnuf_Click(10);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].prompt,
              "You added  to favorite button 10.  To access the website in the future, simply click on button 10.");
    // The empty title leaves the caption starting with a blank.
    EXPECT_EQ(dialogs.messages[0].title, " was added to your favorites");
    EXPECT_EQ(settings.get("Home", "Address10"), "");
    // The key now exists with the empty text, so the tooltip is empty, as in the load test above.
    EXPECT_EQ(tooltip(10), "");

    // Still empty: the next use fills it again instead of navigating.
    web.url = "http://later.example/";
    window->mnuf_Click(10);
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_EQ(dialogs.messages.size(), 2u);
    // An empty stored value still counts as an empty slot when it is used, so this click stores
    // the new page.
    EXPECT_EQ(settings.get("Home", "Address10"), "http://later.example/");
}

TEST_F(FavoriteButtons, EmptyTooltipOutlivesARestart) {
    load();
    web.url = "";
    window->mnuf_Click(1);
    // The settings fake belongs to the fixture and survives the window, so the second load reads
    // what the first window wrote.
    window.reset();  // the next run, over the same settings
    load();
    EXPECT_EQ(tooltip(1), "");
    EXPECT_EQ(tooltip(2), "Click here to add current website to favorite #2");
}

// Edit: what the box shows, what the user answers, and what it leaves.
struct EditCase {
    const char* name;
    int slot;
    const char* stored;  // nullptr: key absent
    const char* answer;  // nullptr: no scripted answer (Cancel)
    const char* expectedProposal;
    const char* expectedValue;  // nullptr: key stays absent
    // True when the click must write the key exactly once, with expectedValue, and the tooltip
    // must follow it.
    bool written;
};
// Rows print as their names in test output.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// An unchanged answer is still written. An empty answer and Cancel both write nothing, whether or
// not the key was there before.
const EditCase kEditCases[] = {
    {"acceptedNewAddress", 1, "http://old.example/", "http://new.example/", "http://old.example/",
     "http://new.example/", true},
    {"unchangedProposalRewritesTheSameValue", 2, "http://same.example/", "http://same.example/",
     "http://same.example/", "http://same.example/", true},
    {"emptyAnswerKeepsTheOldAddress", 3, "http://keep.example/", "", "http://keep.example/", "http://keep.example/",
     false},
    {"cancelKeepsTheOldAddress", 9, "http://keep.example/", nullptr, "http://keep.example/", "http://keep.example/",
     false},
    {"emptySlotProposesNothingAndTakesTheAnswer", 10, nullptr, "word", "", "word", true},
    {"cancelOnAnEmptySlotLeavesTheKeyAbsent", 5, nullptr, nullptr, "", nullptr, false},
};

class FavoriteEdit : public FavoriteButtons, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FavoriteEdit, ProposesTheCurrentValueAndWritesOnlyANonEmptyAnswer) {
    const EditCase& c = GetParam();
    // The key is set only when the row has a stored value, so rows with nullptr start from a truly
    // absent key.
    if (c.stored) settings.set("Home", key(c.slot), c.stored);
    load();
    const std::string tooltipBefore = tooltip(c.slot);
    settings.writes.clear();
    // With no answer queued, the fake dialog ends as Cancel.
    if (c.answer) dialogs.answers.push_back(c.answer);

    window->mnu_Click(c.slot);

    ASSERT_EQ(dialogs.inputs.size(), 1u);
    // The prompt and title to expect come from the slot's own table entry, not from literals.
    const FavoriteSlot& slot = *favoriteSlot(c.slot);
    EXPECT_EQ(dialogs.inputs[0].prompt, slot.prompt);
    EXPECT_EQ(dialogs.inputs[0].title, slot.title);
    // An absent key proposes the empty text.
    EXPECT_EQ(dialogs.inputs[0].proposal, c.expectedProposal);
    if (c.expectedValue) {
        EXPECT_EQ(settings.get("Home", key(c.slot)), c.expectedValue);
    } else {
        EXPECT_FALSE(settings.get("Home", key(c.slot)).has_value());
    }
    if (c.written) {
        // One write, addressed to application "Tallpine", section "Home" and the slot's key.
        EXPECT_EQ(settings.writes,
                  (StoreWrites{{"Tallpine", "Home", key(c.slot), c.expectedValue}}));
        EXPECT_EQ(tooltip(c.slot), c.expectedValue);
    } else {
        EXPECT_TRUE(settings.writes.empty());
        EXPECT_EQ(tooltip(c.slot), tooltipBefore);
    }
    // Editing never navigates and never shows a message.
    EXPECT_TRUE(web.calls.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FavoriteEdit, ::testing::ValuesIn(kEditCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Goes through the menu entry by name rather than mnu_Click, so the link from entry mnu3 to slot
// three is tested as well.
TEST_F(FavoriteButtons, EditOfSlotThreeShowsItsOwnTitle) {
    load();
    clickMenu("mnu3");
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].prompt, "Enter the URL of your 3rd favorite website ");
    EXPECT_EQ(dialogs.inputs[0].title, "Enter the URL of your 3rdd favorite website");
}

// Toolbar button n, menu entry mnufn and the use action of slot n must do
// the same thing, filled or empty, for every slot.
class FavoriteEntryPoints : public FavoriteButtons, public ::testing::WithParamInterface<int> {
protected:
    // What one way of reaching a slot leaves behind: the web view's calls, the messages shown, the
    // store writes and the slot's tooltip.
    struct Outcome {
        std::vector<std::string> webCalls;
        std::vector<std::string> messages;
        StoreWrites writes;
        std::string tooltip;
    };
    // Each path starts from a new window and store. Without this, the first path's click on an
    // empty slot would fill it, and the next path would navigate instead.
    Outcome run(const std::function<void()>& click, bool filled) {
        window.reset();
        settings = FakeSettingsStore();
        web.clear();
        dialogs.messages.clear();
        if (filled) settings.set("Home", key(GetParam()), "http://slot.example/" + std::to_string(GetParam()));
        load();
        web.url = "http://page.example/";
        web.title = "Page";
        // Drops the write from the setup line above, so only the click's writes are compared.
        settings.writes.clear();
        click();
        Outcome o{web.calls, {}, settings.writes, tooltip(GetParam())};
        // Each message is flattened to "title | prompt" so the three outcomes compare as plain
        // strings.
        for (const auto& m : dialogs.messages) o.messages.push_back(m.title + " | " + m.prompt);
        return o;
    }
};

TEST_P(FavoriteEntryPoints, ToolbarButtonAndMenuEntryGiveTheSameCalls) {
    const int n = GetParam();
    const FavoriteSlot& slot = *favoriteSlot(n);
    // The menu entry and the toolbar key come from the slot table, so the test follows the table
    // rather than fixed names.
    const std::string menuName(slot.useEntry);
    const std::string buttonKey(favoriteButtonKey(slot));
    for (bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "filled slot" : "empty slot");
        const Outcome byMenu = run([&] { clickMenu(menuName); }, filled);
        const Outcome byButton = run(
            [&] {
                auto* button = dynamic_cast<Gtk::ToolButton*>(window->toolbarEntry(buttonKey));
                ASSERT_NE(button, nullptr);
                // The button found by key must be the same widget whose tooltip is read at
                // position 13 + n.
                EXPECT_EQ(button, window->toolbarEntry(13 + n));
                // Emitting "clicked" runs whatever handler is connected to the button, so the
                // toolbar's wiring is tested and not just the handler.
                g_signal_emit_by_name(button->gobj(), "clicked");  // as a click does
            },
            filled);
        // The third way calls the toolbar handler directly with the button's key.
        const Outcome byKey = run([&] { window->Toolbar1_ButtonClick(buttonKey); }, filled);
        // The menu's outcome is itself the right one, not merely shared.
        if (filled) {
            EXPECT_EQ(byMenu.webCalls, (std::vector<std::string>{"Navigate http://slot.example/" + std::to_string(n)}));
            EXPECT_TRUE(byMenu.messages.empty());
        } else {
            EXPECT_TRUE(byMenu.webCalls.empty());
            EXPECT_EQ(byMenu.messages.size(), 1u);
            // Filling an empty slot sets its tooltip to the page shown.
            EXPECT_EQ(byMenu.tooltip, "http://page.example/");
        }
        for (const Outcome* other : {&byButton, &byKey}) {
            EXPECT_EQ(other->webCalls, byMenu.webCalls);
            EXPECT_EQ(other->messages, byMenu.messages);
            EXPECT_EQ(other->writes, byMenu.writes);
            EXPECT_EQ(other->tooltip, byMenu.tooltip);
        }
    }
}

// Range is end-exclusive, so 1 to 11 gives slots 1 through 10.
INSTANTIATE_TEST_SUITE_P(Slots, FavoriteEntryPoints, ::testing::Range(1, 11),
                         [](const auto& row) { return "slot" + std::to_string(row.param); });

TEST_F(FavoriteButtons, EachSlotTouchesOnlyItsOwnKeyAndButton) {
    load();
    web.url = "http://page.example/";
    window->mnuf_Click(6);
    for (int n = 1; n <= 10; ++n) {
        if (n == 6) continue;
        // Every other key stays absent and every other button keeps its invitation.
        EXPECT_FALSE(settings.get("Home", key(n)).has_value()) << n;
        EXPECT_EQ(tooltip(n), "Click here to add current website to favorite #" + std::to_string(n));
    }
    EXPECT_EQ(tooltip(6), "http://page.example/");
}

}  // namespace
}  // namespace tallpine::testing
