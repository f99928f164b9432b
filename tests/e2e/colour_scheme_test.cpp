// The colours of the address bar and the search box in the real program:
// chosen in the colour dialog, stored in the settings file, and back after a
// restart. The colours are read as a screen reader reads them, from the
// entries' text attributes, which GTK takes from the widgets' style.
#include <atspi/atspi.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "tests/e2e/harness.h"

// Last: its macros would clash with the test framework's names.
#include <X11/Xlib.h>

namespace tallpine::testing {
namespace {

struct Shown {
    std::string text;        // "r,g,b", 16 bits each
    std::string background;  // "r,g,b", 16 bits each
};

// The entry's colours from its default text attributes.
std::optional<Shown> shownColours(const Element& entry) {
    if (!entry) return std::nullopt;
    AtspiText* text = atspi_accessible_get_text_iface(entry.get());
    if (!text) return std::nullopt;
    GHashTable* attributes = atspi_text_get_default_attributes(text, nullptr);
    g_object_unref(text);
    if (!attributes) return std::nullopt;
    Shown shown;
    if (auto* fg = static_cast<const char*>(g_hash_table_lookup(attributes, "fg-color"))) shown.text = fg;
    if (auto* bg = static_cast<const char*>(g_hash_table_lookup(attributes, "bg-color"))) shown.background = bg;
    g_hash_table_unref(attributes);
    return shown;
}

// A stored colour number (red in the low byte) as the attributes give it.
std::string attributeFor(unsigned number) {
    const auto channel = [&](int shift) {
        const double fraction = ((number >> shift) & 0xFF) / 255.0;
        return static_cast<unsigned>(std::ceil(fraction * 65536 - fraction));
    };
    char text[32];
    std::snprintf(text, sizeof text, "%u,%u,%u", channel(0), channel(8), channel(16));
    return text;
}

// There is no window manager on the test display: the test hands the
// keyboard to the dialog itself.
void giveKeyboardFocus(unsigned long window) {
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    XSetInputFocus(x, window, RevertToParent, CurrentTime);
    XSync(x, False);
    XCloseDisplay(x);
}

Element searchBox(AppUi& ui) { return ui.find(Role::Text, "Search the Internet:"); }
Element addressBar(AppUi& ui) { return ui.find(Role::Text, "Location:"); }

using ColourScheme = EndToEnd;

TEST_F(ColourScheme, StoredColoursComeBackAtStartAndAZeroBackgroundStaysDesigned) {
    // What an untouched window shows.
    AppUi& first = start();
    const auto designedSearch = shownColours(searchBox(first));
    const auto designedAddress = shownColours(addressBar(first));
    ASSERT_TRUE(designedSearch && designedAddress);
    ASSERT_FALSE(designedSearch->background.empty());
    ASSERT_EQ(closeMainWindow(), 0);

    home.seedSetting("Home", "Addressbarfontcolor", "255");           // red
    home.seedSetting("Home", "Addressbarbackgroundcolor", "0");       // stays designed
    home.seedSetting("Home", "Searchboxfontcolor", "not a colour");   // stays designed
    home.seedSetting("Home", "Searchboxbackgroundcolor", "8454143");  // light yellow
    AppUi& ui = start();
    const auto address = shownColours(addressBar(ui));
    const auto search = shownColours(searchBox(ui));
    ASSERT_TRUE(address && search);
    EXPECT_EQ(address->text, attributeFor(255));
    EXPECT_EQ(address->background, designedAddress->background);
    EXPECT_EQ(search->text, designedSearch->text);
    EXPECT_EQ(search->background, attributeFor(8454143));
    EXPECT_EQ(closeMainWindow(), 0);
}

TEST_F(ColourScheme, ColourChosenInTheDialogIsAppliedStoredAndBackAfterARestart) {
    AppUi& ui = start();
    const auto designed = shownColours(searchBox(ui));
    ASSERT_TRUE(designed);
    ASSERT_TRUE(ui.activateMenu({"File", "Change color scheme", "Search Box", "Change Background Color"}));

    // The colour dialog opens on black. The keyboard picks the first swatch
    // of its palette: Return selects a swatch, a second Return chooses it.
    const pid_t pid = app.pid();
    const auto dialog = display.waitFor([&](const WindowEvent& e) {
        return e.pid == pid && e.kind == WindowEvent::Mapped && e.caption == "Color";
    });
    ASSERT_TRUE(dialog) << "no colour dialog";
    ui.waitUntil([] { return false; }, std::chrono::seconds(1));  // let it settle before typing
    giveKeyboardFocus(dialog->window);
    for (const char* key : {"Tab", "Left", "Return", "Return"}) ASSERT_TRUE(AppUi::pressKey(key)) << key;

    ASSERT_TRUE(ui.waitUntil([&] { return home.setting("Home", "Searchboxbackgroundcolor").has_value(); }))
        << "no colour was chosen";
    const std::string stored = *home.setting("Home", "Searchboxbackgroundcolor");
    const unsigned number = static_cast<unsigned>(std::stoul(stored));
    EXPECT_EQ(std::to_string(number), stored);  // plain decimal text
    const std::string expected = attributeFor(number);
    EXPECT_NE(expected, designed->background);
    // Applied at once.
    EXPECT_TRUE(ui.waitUntil([&] {
        const auto now = shownColours(searchBox(ui));
        return now && now->background == expected;
    }));
    ASSERT_EQ(closeMainWindow(), 0);

    AppUi& again = start();
    const auto restored = shownColours(searchBox(again));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->background, expected);
    EXPECT_EQ(restored->text, designed->text);
    EXPECT_EQ(home.setting("Home", "Searchboxbackgroundcolor"), stored);
    EXPECT_EQ(closeMainWindow(), 0);
}

}  // namespace
}  // namespace tallpine::testing
