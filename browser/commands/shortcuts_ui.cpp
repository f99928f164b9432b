// The keyboard habits of desktop browsers, as accelerators of the main
// window. They sit in an accelerator group of their own rather than on the
// menu items, so the menus keep their captions as they are. Each key runs
// the same handler as the button or menu item it stands for, so it behaves
// alike, messages included (Alt+Left at the start of the history says what
// the Back button says).
#include <gdk/gdkkeysyms.h>

#include <array>

#include "browser/commands/zoom.h"
#include "browser/shell/frm_browser.h"
#include "browser/shell/toolbar_table.h"

namespace tallpine {

namespace {

// Button: the toolbar button with that action (toolbar_table.h).
// Escape: closes the find bar while the focus is in it, and otherwise runs
// the row's button (Stop), in the address bar and the search box too.
enum class ShortcutAction {
    Button, Escape, Address, Print, Exit, ZoomIn, ZoomOut, ZoomNormal, Find, FindNext, FindPrevious
};

struct Shortcut {
    guint key;
    GdkModifierType modifiers;
    ShortcutAction action;
    ToolbarAction button = ToolbarAction::None;
};

constexpr auto kNone = static_cast<GdkModifierType>(0);
constexpr GdkModifierType kAlt = GDK_MOD1_MASK;
constexpr GdkModifierType kCtrl = GDK_CONTROL_MASK;
constexpr GdkModifierType kShift = GDK_SHIFT_MASK;

//                                    key                 modifiers  action                  button
constexpr std::array<Shortcut, 21> kShortcuts{{
    {GDK_KEY_Left, kAlt, ShortcutAction::Button, ToolbarAction::Back},
    {GDK_KEY_Right, kAlt, ShortcutAction::Button, ToolbarAction::Forward},
    {GDK_KEY_F5, kNone, ShortcutAction::Button, ToolbarAction::Refresh},
    {GDK_KEY_r, kCtrl, ShortcutAction::Button, ToolbarAction::Refresh},
    {GDK_KEY_Escape, kNone, ShortcutAction::Escape, ToolbarAction::Stop},
    {GDK_KEY_l, kCtrl, ShortcutAction::Address},
    {GDK_KEY_F6, kNone, ShortcutAction::Address},
    {GDK_KEY_Home, kAlt, ShortcutAction::Button, ToolbarAction::Home},
    {GDK_KEY_p, kCtrl, ShortcutAction::Print},
    {GDK_KEY_q, kCtrl, ShortcutAction::Exit},
    // Plus is Shift+= on most layouts; Ctrl+= zooms in as well, so that the
    // Shift key is not needed. The keypad has its own keys.
    {GDK_KEY_plus, kCtrl, ShortcutAction::ZoomIn},
    {GDK_KEY_equal, kCtrl, ShortcutAction::ZoomIn},
    {GDK_KEY_KP_Add, kCtrl, ShortcutAction::ZoomIn},
    {GDK_KEY_minus, kCtrl, ShortcutAction::ZoomOut},
    {GDK_KEY_KP_Subtract, kCtrl, ShortcutAction::ZoomOut},
    {GDK_KEY_0, kCtrl, ShortcutAction::ZoomNormal},
    {GDK_KEY_KP_0, kCtrl, ShortcutAction::ZoomNormal},
    {GDK_KEY_KP_Insert, kCtrl, ShortcutAction::ZoomNormal},  // keypad 0 with Num Lock off
    // F3 and Shift+F3 open the find bar when it is closed.
    {GDK_KEY_f, kCtrl, ShortcutAction::Find},
    {GDK_KEY_F3, kNone, ShortcutAction::FindNext},
    {GDK_KEY_F3, kShift, ShortcutAction::FindPrevious},
}};

void zoom(frmBrowser& window, ZoomChange change) {
    WebView& web = window.WebBrowser1();
    web.SetZoomLevel(nextZoom(web.ZoomLevel(), change));
}

// The address bar takes the focus with its whole text selected, ready to be
// typed over; taking the focus makes Surf the default button, as a click
// into the bar does.
void focusAddressBar(frmBrowser& window) {
    Gtk::Entry* entry = window.Combo1.get_entry();
    entry->grab_focus();
    entry->select_region(0, -1);
}

void findAgain(frmBrowser& window, bool forward) {
    if (window.findBarOpen())
        window.findAgain(forward);
    else
        window.showFindBar();
}

void run(frmBrowser& window, const Shortcut& row) {
    switch (row.action) {
        case ShortcutAction::Button: window.Toolbar1_ButtonClick(toolbarKeyFor(row.button)); break;
        case ShortcutAction::Escape:
            if (window.findBarHasFocus())
                window.closeFindBar();
            else
                window.Toolbar1_ButtonClick(toolbarKeyFor(row.button));
            break;
        case ShortcutAction::Address: focusAddressBar(window); break;
        case ShortcutAction::Print: window.mnuprint_Click(); break;
        case ShortcutAction::Exit: window.mnuexit_Click(); break;
        case ShortcutAction::ZoomIn: zoom(window, ZoomChange::In); break;
        case ShortcutAction::ZoomOut: zoom(window, ZoomChange::Out); break;
        case ShortcutAction::ZoomNormal: zoom(window, ZoomChange::Normal); break;
        case ShortcutAction::Find: window.showFindBar(); break;
        case ShortcutAction::FindNext: findAgain(window, true); break;
        case ShortcutAction::FindPrevious: findAgain(window, false); break;
    }
}

// GTK calls this with the window the key went to and the row's address as
// its data.
gboolean onAccelerator(GtkAccelGroup*, GObject* acceleratable, guint, GdkModifierType, gpointer row) {
    auto* window = dynamic_cast<frmBrowser*>(Glib::wrap(GTK_WINDOW(acceleratable)));
    if (!window) return FALSE;
    try {
        run(*window, *static_cast<const Shortcut*>(row));
    } catch (...) {
        // A failing command stops there, as when its button or menu item
        // fails; the key is still used up.
    }
    return TRUE;
}

// While a text box has the focus it gets every key first, as its own key
// handlers expect: a key it uses (a character, Escape, the caret's keys)
// goes no further, and only a key it leaves alone reaches the shortcuts and
// the menus' mnemonics. GTK's own order is the other way round (shortcuts
// first), which would take Escape from the address bar and the search box.
// Elsewhere (the page, the buttons) GTK's order stays.
bool boxesFirst(Gtk::Window& window, GdkEventKey* event) {
    if (!dynamic_cast<Gtk::Entry*>(window.get_focus())) return false;
    if (!gtk_window_propagate_key_event(window.gobj(), event) && !gtk_window_activate_key(window.gobj(), event))
        gtk_bindings_activate_event(G_OBJECT(window.gobj()), event);  // Tab and the window's other keys
    return true;
}

}  // namespace

void frmBrowser::wireShortcuts() {
    signal_key_press_event().connect([this](GdkEventKey* event) { return boxesFirst(*this, event); }, false);
    auto group = Gtk::AccelGroup::create();
    for (const Shortcut& row : kShortcuts) {
        GClosure* closure = g_cclosure_new(G_CALLBACK(onAccelerator), const_cast<Shortcut*>(&row), nullptr);
        gtk_accel_group_connect(group->gobj(), row.key, row.modifiers, static_cast<GtkAccelFlags>(0), closure);
    }
    add_accel_group(group);
}

}  // namespace tallpine
