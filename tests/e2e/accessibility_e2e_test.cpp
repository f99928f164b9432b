// The real program as a screen-reader user meets it: everything below is
// done and read through the accessibility tree alone (menus by their
// captions, the boxes by the names of their labels, the toolbar buttons by
// their purpose, the status bar by its panels), and with the keyboard
// shortcuts pressed as keys on the display.
#include "tests/e2e/harness.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <atspi/atspi.h>

#include <cstdlib>
#include <initializer_list>

namespace tallpine::testing {
namespace {

using Accessibility = EndToEnd;

constexpr const char* kHome = "http://home.example.test/";

bool pageShown(AppUi& ui, const std::string& address) {
    return ui.waitUntil([&] {
        return ui.caption() == "Tallpine - " + RecordingProxy::titleFor(address) && ui.text("Status 1") == "Got it" &&
               ui.text("Status 2") == address && ui.text("Location:") == address;
    });
}

TEST_F(Accessibility, AScreenReaderUserSearchesSurfsAndSetsTheHomePage) {
    home.seedSetting("Home", "Address", kHome);
    AppUi& ui = start();
    // The start page, as the status bar and the address bar read it.
    ASSERT_TRUE(pageShown(ui, kHome)) << ui.caption() << " | " << ui.text("Status 2");
    EXPECT_TRUE(ui.waitUntil([&] { return !ui.text("Status 3").empty(); })) << "the clock";

    // An engine from its menu by caption, then a search from the box named
    // after its label.
    ASSERT_TRUE(ui.activateMenu({"Integrated &Search Engine", "Yahoo"}));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.menuItem({"Integrated Search Engine", "Yahoo"}).isChecked(); }));
    ASSERT_TRUE(ui.setText("Search the Internet:", "celtics"));
    ASSERT_TRUE(ui.clickButton("Search"));
    const std::string query = "http://search.yahoo.com/bin/search?p=celtics";
    EXPECT_TRUE(pageShown(ui, query)) << ui.caption() << " | " << ui.text("Status 2");

    // The address bar by its name, and Surf by its caption.
    const std::string address = "http://www.tallpine.example/scores.htm";
    ASSERT_TRUE(ui.setText("Location:", address));
    ASSERT_TRUE(ui.clickButton("Surf"));
    EXPECT_TRUE(pageShown(ui, address)) << ui.caption();

    // A menu command whose box asks for a text: the box's text box carries
    // the question as its name. The item is clicked where the tree says it
    // is: run as an accessibility action, the modal box it opens would keep
    // that call, and with it the program's accessibility side, busy until
    // the box closed.
    ASSERT_TRUE(AppUi::clickWithPointer(ui.find(Role::Menu, "File")));
    Element item;
    ASSERT_TRUE(ui.waitUntil([&] {
        item = ui.menuItem({"File", "&Set My Home Page"});
        return item && item.isShowing();
    }));
    ASSERT_TRUE(AppUi::clickWithPointer(item));
    const Element answer = ui.waitFind(Role::Text, "Enter the URL of your homepage ");
    ASSERT_TRUE(answer) << "the input box's text box has no name";
    EXPECT_EQ(answer.text(), kHome);  // the stored home page is proposed
    ASSERT_TRUE(answer.setText("http://www.tallpine.example/mine.htm"));
    ASSERT_TRUE(ui.clickButton("OK"));
    EXPECT_TRUE(ui.waitUntil([&] { return home.setting("Home", "Address") == "http://www.tallpine.example/mine.htm"; }));

    // The toolbar's Home button by its name opens it.
    ASSERT_TRUE(ui.find(Role::PushButton, "Home"));
    ASSERT_TRUE(ui.clickButton("Home"));
    EXPECT_TRUE(pageShown(ui, "http://www.tallpine.example/mine.htm")) << ui.caption();
    EXPECT_EQ(closeMainWindow(), 0);
}

// Holds the modifiers down around one key, as fingers on the keyboard do.
bool chord(std::initializer_list<KeySym> modifiers, KeySym key) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    auto code = [&](KeySym sym) { return static_cast<glong>(XKeysymToKeycode(display, sym)); };
    bool ok = true;
    for (KeySym m : modifiers) ok &= atspi_generate_keyboard_event(code(m), nullptr, ATSPI_KEY_PRESS, nullptr);
    ok &= atspi_generate_keyboard_event(code(key), nullptr, ATSPI_KEY_PRESSRELEASE, nullptr);
    for (KeySym m : modifiers) ok &= atspi_generate_keyboard_event(code(m), nullptr, ATSPI_KEY_RELEASE, nullptr);
    XCloseDisplay(display);
    return ok;
}

TEST_F(Accessibility, KeyboardShortcutsWorkOnTheRealWindow) {
    home.seedSetting("Home", "Address", kHome);
    AppUi& ui = start();
    ASSERT_TRUE(pageShown(ui, kHome));

    // Alt+Left with no earlier page says what the Back button says; Enter
    // closes the message.
    ASSERT_TRUE(chord({XK_Alt_L}, XK_Left));
    ASSERT_TRUE(ui.waitFind(Role::Label, "You're as back as you're gonna get!"));
    ASSERT_TRUE(AppUi::pressKey("Return"));
    ASSERT_TRUE(ui.waitUntil([&] { return !ui.find(Role::Label, "You're as back as you're gonna get!"); }));

    // Ctrl+L selects the address, typing replaces it and Enter surfs.
    ASSERT_TRUE(chord({XK_Control_L}, XK_l));
    const std::string address = "http://www.tallpine.example/keys.htm";
    ASSERT_TRUE(AppUi::typeText(address));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.text("Location:") == address; })) << ui.text("Location:");
    ASSERT_TRUE(AppUi::pressKey("Return"));
    EXPECT_TRUE(pageShown(ui, address)) << ui.caption();

    // Alt+Left now goes back to the start page, Alt+Right forward again.
    ASSERT_TRUE(chord({XK_Alt_L}, XK_Left));
    EXPECT_TRUE(pageShown(ui, kHome)) << ui.caption();
    ASSERT_TRUE(chord({XK_Alt_L}, XK_Right));
    EXPECT_TRUE(pageShown(ui, address)) << ui.caption();

    // Ctrl+Q ends the program as File, Exit does.
    ASSERT_TRUE(chord({XK_Control_L}, XK_q));
    EXPECT_EQ(app.waitForExit(), 0);
}

}  // namespace
}  // namespace tallpine::testing
