// The keyboard habits of desktop browsers, as one table of keys for every
// window of the program that shows a page: the main window and the windows
// pages open. Each window says what a row's command does there.
#pragma once

#include <gdk/gdk.h>

#include <array>
#include <functional>

#include "browser/shell/toolbar_table.h"

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

namespace tallpine {

// Button: the toolbar button with that action (toolbar_table.h).
// Escape: closes the find bar while the focus is in it, and otherwise runs
// the row's button (Stop).
enum class ShortcutAction {
    Button, Escape, Address, Print, Exit, ZoomIn, ZoomOut, ZoomNormal, Find, FindNext, FindPrevious
};

// Whose a key is while the page has the focus. A page gets the keys first,
// as in every desktop browser, and the window acts on those it leaves
// alone; the browser's own commands that no page may take away (Back,
// Forward, Home, the address bar, find, print, quit) act before the page
// sees the key, and so also while a page is busy in a script.
enum class KeyOwner { PageFirst, Browser };

struct Shortcut {
    guint key;
    GdkModifierType modifiers;
    ShortcutAction action;
    ToolbarAction button = ToolbarAction::None;
    KeyOwner owner = KeyOwner::PageFirst;
};

inline constexpr auto kNoModifier = static_cast<GdkModifierType>(0);
inline constexpr GdkModifierType kAltKey = GDK_MOD1_MASK;
inline constexpr GdkModifierType kCtrlKey = GDK_CONTROL_MASK;
inline constexpr GdkModifierType kShiftKey = GDK_SHIFT_MASK;

//                                    key                 modifiers     action                  button                 owner
inline constexpr std::array<Shortcut, 21> kShortcuts{{
    {GDK_KEY_Left, kAltKey, ShortcutAction::Button, ToolbarAction::Back, KeyOwner::Browser},
    {GDK_KEY_Right, kAltKey, ShortcutAction::Button, ToolbarAction::Forward, KeyOwner::Browser},
    {GDK_KEY_F5, kNoModifier, ShortcutAction::Button, ToolbarAction::Refresh},
    {GDK_KEY_r, kCtrlKey, ShortcutAction::Button, ToolbarAction::Refresh},
    // Escape is the page's first (its overlays, its dialogs, leaving full
    // screen); a page that leaves it alone is stopped if it is loading.
    {GDK_KEY_Escape, kNoModifier, ShortcutAction::Escape, ToolbarAction::Stop},
    {GDK_KEY_l, kCtrlKey, ShortcutAction::Address, ToolbarAction::None, KeyOwner::Browser},
    {GDK_KEY_F6, kNoModifier, ShortcutAction::Address, ToolbarAction::None, KeyOwner::Browser},
    {GDK_KEY_Home, kAltKey, ShortcutAction::Button, ToolbarAction::Home, KeyOwner::Browser},
    {GDK_KEY_p, kCtrlKey, ShortcutAction::Print, ToolbarAction::None, KeyOwner::Browser},
    {GDK_KEY_q, kCtrlKey, ShortcutAction::Exit, ToolbarAction::None, KeyOwner::Browser},
    // Plus is Shift+= on most layouts; Ctrl+= zooms in as well, so that the
    // Shift key is not needed. The keypad has its own keys.
    {GDK_KEY_plus, kCtrlKey, ShortcutAction::ZoomIn},
    {GDK_KEY_equal, kCtrlKey, ShortcutAction::ZoomIn},
    {GDK_KEY_KP_Add, kCtrlKey, ShortcutAction::ZoomIn},
    {GDK_KEY_minus, kCtrlKey, ShortcutAction::ZoomOut},
    {GDK_KEY_KP_Subtract, kCtrlKey, ShortcutAction::ZoomOut},
    {GDK_KEY_0, kCtrlKey, ShortcutAction::ZoomNormal},
    {GDK_KEY_KP_0, kCtrlKey, ShortcutAction::ZoomNormal},
    {GDK_KEY_KP_Insert, kCtrlKey, ShortcutAction::ZoomNormal},  // keypad 0 with Num Lock off
    // F3 and Shift+F3 open the find bar when it is closed.
    {GDK_KEY_f, kCtrlKey, ShortcutAction::Find, ToolbarAction::None, KeyOwner::Browser},
    {GDK_KEY_F3, kNoModifier, ShortcutAction::FindNext, ToolbarAction::None, KeyOwner::Browser},
    {GDK_KEY_F3, kShiftKey, ShortcutAction::FindPrevious, ToolbarAction::None, KeyOwner::Browser},
}};

// Gives `window` the table's keys: `run` does a row's command in that
// window. `page` is the window's page area: while the focus is in it, the
// page gets each key first (see KeyOwner); while a text box has the focus,
// the box does. Elsewhere (buttons, tabs) the keys act first, as GTK has it.
void connectShortcuts(Gtk::Window& window, Gtk::Widget& page, std::function<void(const Shortcut&)> run);

}  // namespace tallpine
