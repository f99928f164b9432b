// The keys of every window that shows a page (shortcuts.h), and what they do
// in the main window. They sit in an accelerator group of their own rather
// than on the menu items, so the menus keep their captions as they are. Each
// key runs the same handler as the button or menu item it stands for, so it
// behaves alike, messages included (Alt+Left at the start of the history
// says what the Back button says).
#include "browser/commands/shortcuts.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm.h>

#include "browser/commands/zoom.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

namespace {

// One row of the table bound to one window's command runner.
struct Binding {
    const Shortcut* row;
    std::function<void(const Shortcut&)> run;
};

// GTK calls this with the binding as its data.
gboolean onAccelerator(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) {
    const auto* binding = static_cast<const Binding*>(data);
    try {
        binding->run(*binding->row);
    } catch (...) {
        // A failing command stops there, as when its button or menu item
        // fails; the key is still used up.
    }
    return TRUE;
}

bool isBrowsersKey(const GdkEventKey* event) {
    const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    const guint key = gdk_keyval_to_lower(event->keyval);
    for (const Shortcut& row : kShortcuts)
        if (row.owner == KeyOwner::Browser && row.key == key && row.modifiers == modifiers) return true;
    return false;
}

// The window's own keys, then its key bindings (Tab and the like).
bool windowKeys(Gtk::Window& window, GdkEventKey* event) {
    return gtk_window_activate_key(window.gobj(), event) ||
           gtk_bindings_activate_event(G_OBJECT(window.gobj()), event);
}

// While a text box has the focus it gets every key first, as its own key
// handlers expect: a key it uses (a character, Escape, the caret's keys)
// goes no further, and only a key it leaves alone reaches the shortcuts and
// the menus' mnemonics. GTK's own order is the other way round (shortcuts
// first), which would take Escape from the address bar and the search box.
//
// The page comes first the same way, but the engine answers a key only
// once the page has had it, in its own process: the view takes every key at
// once, and hands a key the page did not use back to the window a moment
// later, as the same key delivered again, which the view then lets through.
// So the window's keys act on the second delivery. The browser's own keys
// (KeyOwner::Browser) act before the page sees them: the engine never
// hands some keys back (Alt+Left, the arrows), and a page busy in a script
// would hold them until it ends.
//
// Elsewhere (the buttons, the tabs) GTK's order stays.
bool keysFirst(Gtk::Window& window, Gtk::Widget& page, GdkEventKey* event) {
    Gtk::Widget* focus = window.get_focus();
    if (!focus) return false;
    if (dynamic_cast<Gtk::Entry*>(focus)) {
        if (!gtk_window_propagate_key_event(window.gobj(), event)) windowKeys(window, event);
        return true;
    }
    if (focus != &page && !focus->is_ancestor(page)) return false;
    if (isBrowsersKey(event) && gtk_window_activate_key(window.gobj(), event)) return true;
    if (!gtk_window_propagate_key_event(window.gobj(), event)) windowKeys(window, event);
    return true;
}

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

}  // namespace

void connectShortcuts(Gtk::Window& window, Gtk::Widget& page, std::function<void(const Shortcut&)> run) {
    window.signal_key_press_event().connect(
        [&window, &page](GdkEventKey* event) { return keysFirst(window, page, event); }, false);
    auto group = Gtk::AccelGroup::create();
    for (const Shortcut& row : kShortcuts) {
        auto* binding = new Binding{&row, run};
        GClosure* closure = g_cclosure_new(G_CALLBACK(onAccelerator), binding,
                                           [](gpointer data, GClosure*) { delete static_cast<Binding*>(data); });
        gtk_accel_group_connect(group->gobj(), row.key, row.modifiers, static_cast<GtkAccelFlags>(0), closure);
    }
    window.add_accel_group(group);
}

void frmBrowser::wireShortcuts() {
    connectShortcuts(*this, WebBrowser1().widget(), [this](const Shortcut& row) { run(*this, row); });
}

}  // namespace tallpine
