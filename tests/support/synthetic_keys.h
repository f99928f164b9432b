// Key presses as the keyboard delivers them, for tests of a shown window:
// a press and a release with the keyboard device, dispatched by GTK to the
// window, which hands them to the focused widget.
#pragma once

#include <gtkmm/window.h>

namespace tallpine::testing {

void pumpEvents();

// Presses and releases a key with these modifiers held, then lets GTK
// handle what follows. A key that needs Shift on the layout (":" or "+" on
// most) gets Shift as well, as it would from a real keyboard. Says whether
// the key is on the keyboard at all (it is sent either way).
inline bool sendKey(Gtk::Window& window, guint keyval, guint state = 0) {
    GdkWindow* gdkWindow = window.get_window()->gobj();
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
    const bool onKeyboard = count > 0;
    GdkKeymapKey key{};
    if (onKeyboard) key = keys[0];
    g_free(keys);
    if (onKeyboard && key.level == 1) state |= GDK_SHIFT_MASK;
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(gdkWindow));
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = state;
        event->key.keyval = keyval;
        event->key.hardware_keycode = static_cast<guint16>(key.keycode);
        event->key.group = static_cast<guint8>(key.group);
        gdk_event_set_device(event, keyboard);
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    pumpEvents();
    return onKeyboard;
}

}  // namespace tallpine::testing
