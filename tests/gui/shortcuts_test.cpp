// The keyboard accelerators of the main window, driven by key events as the
// display delivers them (a hardware key code from the keyboard map, the
// modifier state, Shift where the layout needs it) and dispatched by GTK
// through the window, over a recording web view.
#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/browser_fixture.h"
#include "tests/support/home_addresses.h"
#include "tests/support/synthetic_keys.h"

namespace tallpine::testing {
namespace {

class Shortcuts : public BrowserFixture {
protected:
    // Presses and releases a key on the shown window with these modifiers
    // held.
    void press(guint keyval, GdkModifierType modifiers) {
        ASSERT_TRUE(sendKey(*window, keyval, modifiers)) << gdk_keyval_name(keyval) << " is not on the keyboard";
    }
};

struct KeyCase {
    const char* name;
    guint keyval;
    GdkModifierType modifiers;
    bool canGoBack, canGoForward;
    double zoomBefore;
    std::vector<std::string> calls;  // what the web view was asked, in order
    const char* message;              // nullptr: none
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

constexpr auto kNone = static_cast<GdkModifierType>(0);
constexpr GdkModifierType kAlt = GDK_MOD1_MASK;
constexpr GdkModifierType kCtrl = GDK_CONTROL_MASK;

const KeyCase kKeyCases[] = {
    {"AltLeftGoesBack", GDK_KEY_Left, kAlt, true, false, 1.0, {"GoBack"}, nullptr},
    {"AltLeftAtTheStartSaysWhatBackSays", GDK_KEY_Left, kAlt, false, true, 1.0, {"GoBack"},
     "You're as back as you're gonna get!"},
    {"AltRightGoesForward", GDK_KEY_Right, kAlt, false, true, 1.0, {"GoForward"}, nullptr},
    {"AltRightAtTheEndSaysWhatForwardSays", GDK_KEY_Right, kAlt, true, false, 1.0, {"GoForward"},
     "You're as foward as you're gonna get!"},
    {"F5Refreshes", GDK_KEY_F5, kNone, false, false, 1.0, {"Refresh"}, nullptr},
    {"CtrlRRefreshes", GDK_KEY_r, kCtrl, false, false, 1.0, {"Refresh"}, nullptr},
    {"EscapeStops", GDK_KEY_Escape, kNone, false, false, 1.0, {"Stop"}, nullptr},
    {"CtrlPPrintsAsTheMenuDoes", GDK_KEY_p, kCtrl, false, false, 1.0, {"SetFocus", "ExecWB 6 0"}, nullptr},
    {"CtrlPlusZoomsIn", GDK_KEY_plus, kCtrl, false, false, 1.0, {"SetZoomLevel 1.100000"}, nullptr},
    {"CtrlEqualZoomsIn", GDK_KEY_equal, kCtrl, false, false, 1.0, {"SetZoomLevel 1.100000"}, nullptr},
    {"CtrlKeypadPlusZoomsIn", GDK_KEY_KP_Add, kCtrl, false, false, 1.2, {"SetZoomLevel 1.330000"}, nullptr},
    {"CtrlMinusZoomsOut", GDK_KEY_minus, kCtrl, false, false, 1.0, {"SetZoomLevel 0.900000"}, nullptr},
    {"CtrlKeypadMinusZoomsOut", GDK_KEY_KP_Subtract, kCtrl, false, false, 0.5, {"SetZoomLevel 0.300000"}, nullptr},
    {"CtrlMinusAtTheSmallestStaysThere", GDK_KEY_minus, kCtrl, false, false, 0.3, {"SetZoomLevel 0.300000"},
     nullptr},
    {"CtrlZeroBringsBackTheNormalSize", GDK_KEY_0, kCtrl, false, false, 2.4, {"SetZoomLevel 1.000000"}, nullptr},
    // Without their modifier the keys are the page's or the box's own.
    {"LeftAloneDoesNothingHere", GDK_KEY_Left, kNone, true, true, 1.0, {}, nullptr},
    {"RAloneDoesNothingHere", GDK_KEY_r, kNone, false, false, 1.0, {}, nullptr},
    {"MinusAloneDoesNothingHere", GDK_KEY_minus, kNone, false, false, 1.0, {}, nullptr},
};

class ShortcutKeys : public Shortcuts, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ShortcutKeys, RunTheCommandOfTheirButtonOrMenuItem) {
    const KeyCase& c = GetParam();
    show();
    web.canGoBack = c.canGoBack;
    web.canGoForward = c.canGoForward;
    web.zoom = c.zoomBefore;
    web.clear();
    dialogs.messages.clear();

    press(c.keyval, c.modifiers);

    EXPECT_EQ(web.calls, c.calls);
    if (c.message) {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].prompt, c.message);
        EXPECT_EQ(dialogs.messages[0].title, "Tallpine");
    } else {
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(programEnded, 0);
}

INSTANTIATE_TEST_SUITE_P(, ShortcutKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Shortcuts, AltHomeOpensTheHomePageStoredAtThatMoment) {
    show();
    web.clear();
    press(GDK_KEY_Home, kAlt);
    EXPECT_EQ(web.navigations, (std::vector<std::string>{kHomeButtonPage}));

    settings.set("Home", "Address", "http://mine.example/");
    press(GDK_KEY_Home, kAlt);
    EXPECT_EQ(web.navigations, (std::vector<std::string>{kHomeButtonPage, "http://mine.example/"}));
}

TEST_F(Shortcuts, CtrlQEndsTheProgramAsExitDoes) {
    show();
    press(GDK_KEY_q, kCtrl);
    EXPECT_EQ(programEnded, 1);
    EXPECT_EQ(extensionCalls.back(), "Detach");
    EXPECT_FALSE(window->get_visible());
}

struct FocusCase {
    const char* name;
    guint keyval;
    GdkModifierType modifiers;
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class AddressKeys : public Shortcuts, public ::testing::WithParamInterface<FocusCase> {};

// From the search box, which makes Search the default button, the key puts
// the focus in the address bar with its whole text selected and makes Surf
// the default, so that typing replaces the address and Enter surfs.
TEST_P(AddressKeys, FocusTheAddressBarWithItsTextSelected) {
    show();
    window->Combo1.get_entry()->set_text("http://www.tallpine.example/page");
    window->Text1.grab_focus();
    pumpEvents();
    ASSERT_EQ(window->defaultButton(), &window->Command1);
    web.clear();

    press(GetParam().keyval, GetParam().modifiers);

    Gtk::Entry* entry = window->Combo1.get_entry();
    EXPECT_TRUE(entry->has_focus());
    int start = -1, end = -1;
    ASSERT_TRUE(entry->get_selection_bounds(start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, static_cast<int>(entry->get_text().size()));
    EXPECT_EQ(window->defaultButton(), &window->Command2);
    EXPECT_TRUE(web.navigations.empty());
}

INSTANTIATE_TEST_SUITE_P(, AddressKeys,
                         ::testing::Values(FocusCase{"CtrlL", GDK_KEY_l, kCtrl}, FocusCase{"F6", GDK_KEY_F6, kNone}),
                         [](const auto& row) { return std::string(row.param.name); });

// The accelerators belong to the window, not to the menu items: the items
// keep their captions with no key text beside them.
TEST_F(Shortcuts, LeaveTheMenuItemsWithoutAcceleratorsOfTheirOwn) {
    show();
    for (const char* name : {"mnuprint", "mnuexit", "mnuopen", "mnusave", "mnuprintpreview"}) {
        Gtk::MenuItem* item = window->menuItem(name);
        ASSERT_NE(item, nullptr) << name;
        auto* label = dynamic_cast<Gtk::AccelLabel*>(item->get_child());
        ASSERT_NE(label, nullptr) << name;
        guint key = 1;
        GdkModifierType mods{};
        gtk_accel_label_get_accel(label->gobj(), &key, &mods);
        EXPECT_EQ(key, 0u) << name;
        EXPECT_EQ(label->get_accel_width(), 0u) << name;
    }
    EXPECT_EQ(window->menuItem("mnuprint")->get_label(), "Print ");
    EXPECT_EQ(window->menuItem("mnuexit")->get_label(), "E_xit");
}

}  // namespace
}  // namespace tallpine::testing
