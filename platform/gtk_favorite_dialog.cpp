// The dialog that files a new favourite: its name and its folder.
#include <gtkmm.h>

#include "platform/favorites_helper.h"

namespace tallpine {

namespace {

// Returns the first top-level window that has focus, or null when none does; the dialog then opens
// with no parent.
Gtk::Window* activeWindow() {
    for (Gtk::Window* w : Gtk::Window::list_toplevels())
        if (w->is_active()) return w;
    return nullptr;
}

class GtkFavoriteDialog final : public FavoriteDialog {
public:
    // Shows a modal dialog and waits for it. Returns nothing on Cancel or on any other close;
    // otherwise returns the name as typed and the full path of the chosen folder.
    std::optional<FavoriteChoice> ask(const std::string& proposedName, const std::string& url,
                                      const std::vector<std::string>& folders, const std::string& error) override {
        Gtk::Dialog box("Add Favorite", true);
        if (Gtk::Window* parent = activeWindow()) box.set_transient_for(*parent);
        box.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
        box.add_button("_OK", Gtk::RESPONSE_OK);
        box.set_default_response(Gtk::RESPONSE_OK);
        box.set_resizable(false);

        Gtk::Grid grid;
        grid.set_row_spacing(6);
        grid.set_column_spacing(8);
        grid.set_border_width(10);
        Gtk::Label intro("Add this page to your favorites:\n" + url);
        intro.set_xalign(0);
        intro.set_line_wrap(true);
        intro.set_max_width_chars(60);
        intro.set_selectable(true);
        Gtk::Label nameLabel("_Name:", true);
        Gtk::Entry name;
        name.set_text(proposedName);
        name.set_activates_default(true);
        name.set_width_chars(40);
        nameLabel.set_mnemonic_widget(name);
        Gtk::Label folderLabel("Create _in:", true);
        Gtk::ComboBoxText folder;
        // The folder list must hold at least one entry. The first entry is the root, and every
        // entry is shown relative to it.
        const std::string& root = folders.front();
        for (const std::string& f : folders) {
            // Each other folder is shown as "Favorites" followed by what comes after the root's
            // length: with root "/f" and "/f/News", the item reads "Favorites/News".
            std::string shown = f == root ? "Favorites" : "Favorites" + f.substr(root.size());
            // The item's id is the full path, so get_active_id below returns the path, not the
            // shown text.
            folder.append(f, shown);
        }
        folder.set_active(0);
        folderLabel.set_mnemonic_widget(folder);
        // Named for screen readers after the labels beside them.
        name.get_accessible()->set_name("Name:");
        folder.get_accessible()->set_name("Create in:");
        grid.attach(intro, 0, 0, 2, 1);
        grid.attach(nameLabel, 0, 1, 1, 1);
        grid.attach(name, 1, 1, 1, 1);
        grid.attach(folderLabel, 0, 2, 1, 1);
        grid.attach(folder, 1, 2, 1, 1);
        Gtk::Label problem(error);
        problem.set_xalign(0);
        problem.set_line_wrap(true);
        problem.set_max_width_chars(60);
        // The problem row is added only when error text is given, so a first ask has no empty row.
        if (!error.empty()) grid.attach(problem, 0, 3, 2, 1);
        box.get_content_area()->pack_start(grid);
        box.show_all();
        // Enter in the name field presses OK, through set_activates_default and the default
        // response set above.
        name.grab_focus();

        // run() blocks in a nested main loop; the widgets on this stack stay valid while the
        // answer is read.
        if (box.run() != Gtk::RESPONSE_OK) return std::nullopt;
        return FavoriteChoice{name.get_text(), folder.get_active_id()};
    }
};

}  // namespace

std::unique_ptr<FavoriteDialog> createGtkFavoriteDialog() { return std::make_unique<GtkFavoriteDialog>(); }

}  // namespace tallpine
