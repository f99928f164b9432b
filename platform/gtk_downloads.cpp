/*
 * Shows downloads in a window of rows, one per download id, and asks where a download is saved.
 * The window and its list are built on first use, and each row is made the first time any
 * notification names its id, so progress for an id never started still gets a row.
 */
#include "platform/gtk_downloads.h"

#include <glib.h>
#include <gtkmm/filechooserdialog.h>

#include "platform/gobject_ptr.h"

namespace tallpine {

GtkDownloads::GtkDownloads() = default;

GtkDownloads::~GtkDownloads() = default;

GtkDownloads::Parts::Parts() {
    window.set_title("Downloads");
    window.set_default_size(420, 160);
    window.set_border_width(8);
    scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller.add(list);
    window.add(scroller);
    // Closing the window only hides it; the downloads go on.
    window.signal_delete_event().connect([this](GdkEventAny*) {
        window.hide();
        return true;
    });
}

// Builds the window on first call and keeps it for the object's life.
GtkDownloads::Parts& GtkDownloads::parts() {
    if (!parts_) parts_ = std::make_unique<Parts>();
    return *parts_;
}

// Starts in the user's download folder when one is known and asks before replacing an existing
// file. An empty string means Cancel.
std::string GtkDownloads::SaveAs(const std::string& suggestedName) {
    Gtk::FileChooserDialog dialog("Save File", Gtk::FILE_CHOOSER_ACTION_SAVE);
    if (parent_) dialog.set_transient_for(*parent_);
    dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    dialog.add_button("_Save", Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);
    dialog.set_do_overwrite_confirmation(true);
    if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD))
        dialog.set_current_folder(folder);
    dialog.set_current_name(suggestedName);
    if (dialog.run() != Gtk::RESPONSE_OK) return {};
    return dialog.get_filename();
}

GtkDownloads::Row& GtkDownloads::rowFor(int id) {
    auto& slot = rows_[id];
    if (!slot) {
        slot = std::make_unique<Row>();
        slot->name.set_xalign(0);
        slot->name.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
        slot->state.set_xalign(0);
        slot->state.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
        slot->box.pack_start(slot->name, Gtk::PACK_SHRINK);
        slot->box.pack_start(slot->bar, Gtk::PACK_SHRINK);
        slot->box.pack_start(slot->state, Gtk::PACK_SHRINK);
        parts().list.pack_start(slot->box, Gtk::PACK_SHRINK);
    }
    return *slot;
}

// Looks up a row without creating one; null for an id never seen.
const GtkDownloads::Row* GtkDownloads::row(int id) const {
    const auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.get();
}

void GtkDownloads::DownloadStarted(int id, const std::string& name, const std::string& path) {
    Row& r = rowFor(id);
    r.name.set_text(name);
    r.bar.set_fraction(0);
    r.state.set_text("Saving to " + path);
    // Every start brings the window back, even after the user has hidden it.
    parts().window.show_all();
}

void GtkDownloads::DownloadProgress(int id, double fraction, std::uint64_t bytes) {
    Row& r = rowFor(id);
    // The fraction is clamped into 0 to 1: 1.5 shows a full bar and -0.2 an empty one.
    r.bar.set_fraction(fraction < 0 ? 0 : fraction > 1 ? 1 : fraction);
    GCharPtr size(g_format_size(bytes));
    r.state.set_text(std::string(size.get()) + " received");
}

void GtkDownloads::DownloadFinished(int id) {
    Row& r = rowFor(id);
    r.bar.set_fraction(1);
    r.state.set_text("Done");
}

void GtkDownloads::DownloadFailed(int id, const std::string& reason) {
    // The bar keeps the progress it had reached.
    rowFor(id).state.set_text("Failed: " + reason);
}

}  // namespace tallpine
