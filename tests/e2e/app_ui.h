// Drives the running program's windows from outside, through the
// accessibility tree (AT-SPI) the way a screen reader would: find a control
// by its role and accessible name, click it, type into it, read it. Needs the
// D-Bus session that scripts/test starts (dbus-run-session) and at-spi2-core.
//
// How the program's controls are named there:
//   - buttons, menus and menu items by their caption, without the "&" of
//     the mnemonic ("Search", "Surf", {"File", "Open"});
//   - the search box "Search the Internet:", the address bar "Location:"
//     (after the labels beside them);
//   - the status bar's panels "Status 1", "Status 2", "Status 3" (their text
//     is read with text(), not name());
//   - toolbar buttons have no caption: find them by their tooltip, which is
//     their accessible description (findByDescription);
//   - a link of the page shown by its text, as Role::Link: the page's own
//     content is entered only when a link is wanted.
// The tree is read live on every call (nothing is cached), so a value read
// right after an action may still be the old one: wait with waitUntil.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _AtspiAccessible AtspiAccessible;

namespace tallpine::testing {

enum class Role {
    Any,
    Application,
    Frame,        // a top-level window with a caption
    Window,       // a top-level window without one (the splash)
    PushButton,
    Label,
    Text,         // single-line entries, also the one inside a combo box
    ComboBox,
    Menu,         // a menu, or a menu bar entry with a submenu
    MenuItem,
    CheckMenuItem,
    PageTab,
    ToolBar,
    TableCell,    // one cell of a list, e.g. an entry of the address bar's list
    Link,         // a link of the page shown (the only role looked for inside the page)
};

// One object of the accessibility tree. Cheap to copy; empty when nothing
// was found (test with `if (element)` or `ASSERT_TRUE(element)`).
class Element {
public:
    Element() = default;
    explicit Element(AtspiAccessible* object);  // takes a reference
    Element(const Element& other);
    Element& operator=(const Element& other);
    ~Element();
    explicit operator bool() const { return object_ != nullptr; }

    std::string name() const;
    // GTK gives a control's tooltip as its description.
    std::string description() const;
    Role role() const;
    std::string roleName() const;
    // The text shown (labels, entries); the name when it has no text.
    std::string text() const;
    bool isShowing() const;
    bool isSensitive() const;
    bool isChecked() const;
    bool isSelected() const;  // a tab of a tab strip, an entry of a list

    // Replaces an entry's text as if the user had typed it.
    bool setText(std::string_view text) const;
    // Runs the control's first action (click, press, activate).
    bool click() const;
    // Runs the named action ("click", "activate", "press" ...).
    bool doAction(std::string_view action) const;
    bool focus() const;

    std::vector<Element> children() const;
    // The first descendant, depth first, with this role whose name (or
    // description) equals the text; "&" in `name` is ignored, so design
    // captions can be passed as they are.
    Element find(Role role, std::string_view name) const;
    Element findByDescription(Role role, std::string_view description) const;
    // Every descendant with this role.
    std::vector<Element> findAll(Role role) const;

    AtspiAccessible* get() const { return object_; }

private:
    AtspiAccessible* object_ = nullptr;
};

// The accessibility side of one run of the program.
class AppUi {
public:
    explicit AppUi(pid_t pid);

    // Waits until the program is on the accessibility bus with a window
    // whose caption starts with "Tallpine".
    bool waitForMainWindow(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The application object; empty while it is not on the bus.
    Element application() const;
    Element mainWindow() const;
    // The main window's caption ("Tallpine", "Tallpine - <page title>").
    std::string caption() const;

    // Searches the whole program (every window) at the moment of the call.
    Element find(Role role, std::string_view name) const;
    Element findByDescription(Role role, std::string_view description) const;
    // Waits until it appears.
    Element waitFind(Role role, std::string_view name,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Activates the menu item at this path of captions from the menu bar,
    // e.g. {"File", "Open"} or {"File", "Change color scheme", "Address Bar",
    // "Change Font Color"}; false when an item is missing or refuses.
    bool activateMenu(const std::vector<std::string>& path) const;
    // The menu item at a path, for reading its tick or visibility.
    Element menuItem(const std::vector<std::string>& path) const;
    // Clicks the button with this caption, or with this tooltip when no
    // button has that caption (toolbar buttons).
    bool clickButton(std::string_view captionOrTooltip) const;
    // Sets the text of the entry with this name ("Location:", "Search the
    // Internet:") and gives it the keyboard focus.
    bool setText(std::string_view entryName, std::string_view text) const;
    // The text of the control with this name: an entry's contents, a status
    // panel's text.
    std::string text(std::string_view name) const;
    // The tooltip of the button with this caption or key.
    std::string tooltip(Role role, std::string_view name) const;

    // Clicks a control with the pointer, at its middle. An accessibility
    // action runs the click inside the program's accessibility call, so a
    // modal box that the click opens would keep the program's whole
    // accessibility side busy until the box closed; a real click does not.
    // Use this for anything that opens a box (input boxes, messages, the
    // colour dialog).
    static bool clickWithPointer(const Element& control);

    // Presses and releases a key in the focused window: an X keysym name
    // ("Return", "Escape", "a", "F5").
    static bool pressKey(std::string_view keysymName);
    // Types a text into the focused control.
    static bool typeText(std::string_view text);

    // Re-checks `condition` (processing accessibility events between checks)
    // until it holds or the time is up; returns whether it held.
    static bool waitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    pid_t pid_;
};

}  // namespace tallpine::testing
