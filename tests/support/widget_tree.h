// Finding widgets on screen as a user would see them, for the GTK tests of
// the engine's own menus and dialogs.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <string_view>
#include <vector>

namespace tallpine::testing {

// Every widget under `root`, internal children included, root first.
inline void collectWidgets(GtkWidget* root, std::vector<GtkWidget*>& out) {
    out.push_back(root);
    if (!GTK_IS_CONTAINER(root)) return;
    gtk_container_forall(
        GTK_CONTAINER(root),
        [](GtkWidget* child, gpointer list) { collectWidgets(child, *static_cast<std::vector<GtkWidget*>*>(list)); },
        &out);
}

// The visible menu item reading `text` (its mnemonic mark left out) in any
// menu on screen, or nullptr.
inline GtkWidget* menuItemOnScreen(std::string_view text) {
    GList* all = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* l = all; l && !found; l = l->next) {
        if (!gtk_widget_get_visible(GTK_WIDGET(l->data))) continue;
        std::vector<GtkWidget*> widgets;
        collectWidgets(GTK_WIDGET(l->data), widgets);
        for (GtkWidget* w : widgets) {
            if (!GTK_IS_MENU_ITEM(w) || !gtk_widget_get_visible(w)) continue;
            const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(w));
            std::string plain = label ? label : "";
            std::erase(plain, '_');
            if (plain == text) {
                found = w;
                break;
            }
        }
    }
    g_list_free(all);
    return found;
}

// Chooses a menu item as a click would, and closes its menu.
inline void chooseMenuItem(GtkWidget* item) {
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    GtkWidget* menu = gtk_widget_get_parent(item);
    if (GTK_IS_MENU_SHELL(menu)) gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
}

}  // namespace tallpine::testing
