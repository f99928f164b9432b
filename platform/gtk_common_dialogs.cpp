/*
 * Shows the toolkit's colour and open-file dialogs, modal over the window given by setParent, and
 * turns their answers into optional values, nothing meaning Cancel.
 */
#include "platform/gtk_common_dialogs.h"

#include <gtkmm.h>

#include "platform/widgets/gdk_colour.h"

namespace tallpine {

// Each ASCII letter becomes a bracket of both cases, so "*.htm" gives "*.[hH][tT][mM]"; other
// bytes, including those of non-ASCII letters, are copied as they are.
std::string caseInsensitivePattern(const std::string& pattern) {
    std::string result;
    for (const char c : pattern) {
        if (g_ascii_isalpha(c)) {
            result += '[';
            result += g_ascii_tolower(c);
            result += g_ascii_toupper(c);
            result += ']';
        } else {
            result += c;
        }
    }
    return result;
}

std::optional<RgbColour> GtkCommonDialogs::chooseColour(RgbColour initial) {
    Gtk::ColorChooserDialog dialog("Color");
    if (parent_) dialog.set_transient_for(*parent_);
    dialog.set_modal(true);
    // The colour is chosen without transparency.
    dialog.set_use_alpha(false);
    dialog.set_rgba(toGdkRgba(initial));
    if (dialog.run() != Gtk::RESPONSE_OK) return std::nullopt;
    return fromGdkRgba(dialog.get_rgba());
}

std::optional<std::string> GtkCommonDialogs::chooseFileToOpen(const std::vector<FileFilter>& filters,
                                                              const std::string& fileName) {
    Gtk::FileChooserDialog dialog("Open", Gtk::FILE_CHOOSER_ACTION_OPEN);
    if (parent_) dialog.set_transient_for(*parent_);
    dialog.set_modal(true);
    dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    dialog.add_button("_Open", Gtk::RESPONSE_ACCEPT);
    dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
    for (const FileFilter& entry : filters) {
        auto filter = Gtk::FileFilter::create();
        filter->set_name(entry.description);
        for (const std::string& pattern : entry.patterns) filter->add_pattern(caseInsensitivePattern(pattern));
        dialog.add_filter(filter);
    }
    // An existing name preselects that file in the dialog.
    if (!fileName.empty()) dialog.set_filename(fileName);
    if (dialog.run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
    const std::string chosen = dialog.get_filename();
    // An accepted dialog with no file chosen also counts as Cancel.
    if (chosen.empty()) return std::nullopt;
    return chosen;
}

}  // namespace tallpine
