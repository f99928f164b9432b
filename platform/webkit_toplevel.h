// The window a web view sits in, for the dialogs it raises to belong to.
#pragma once

#include <gtkmm/window.h>
#include <webkit2/webkit2.h>

namespace tallpine {

// The view's top-level window; nullptr while the view is in none.
inline Gtk::Window* toplevelOf(WebKitWebView* view) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    if (!top || !GTK_IS_WINDOW(top)) return nullptr;
    return Glib::wrap(GTK_WINDOW(top));
}

}  // namespace tallpine
