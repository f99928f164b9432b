/*
 * Message, notice and input boxes built from toolkit dialogs. MsgBox and InputBox run a modal loop
 * and return only once the box is answered; Notice shows its box and returns at once, leaving the
 * box to delete itself after the user responds.
 */
#include "platform/gtk_dialogs.h"
#include "platform/core/product.h"

#include <gtkmm.h>

namespace tallpine {

namespace {
// Where no title is given, a box shows the program's title.
std::string titleOrProgram(const std::string& title) { return title.empty() ? product::kTitle : title; }
}  // namespace

void GtkDialogs::MsgBox(const std::string& prompt, const std::string& title) {
    // MESSAGE_OTHER shows the box without an icon.
    Gtk::MessageDialog box(prompt, false, Gtk::MESSAGE_OTHER, Gtk::BUTTONS_OK, true);
    if (parent_) box.set_transient_for(*parent_);
    box.set_title(titleOrProgram(title));
    box.run();
}

void GtkDialogs::Notice(const std::string& prompt, const std::string& title) {
    // Owned by the toolkit until it closes.
    auto* box = new Gtk::MessageDialog(prompt, false, Gtk::MESSAGE_WARNING, Gtk::BUTTONS_OK, false);
    if (parent_) box->set_transient_for(*parent_);
    box->set_title(titleOrProgram(title));
    // Deletion waits for an idle moment so the dialog is not destroyed inside its own response
    // handler.
    box->signal_response().connect([box](int) {
        box->hide();
        Glib::signal_idle().connect_once([box] { delete box; });
    });
    box->show();
}

// Returns the entered text after OK; Cancel or closing the box gives an empty string, as does OK
// on an empty box.
std::string GtkDialogs::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& proposal) {
    Gtk::Dialog box(titleOrProgram(title), true);
    if (parent_) box.set_transient_for(*parent_);
    box.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    box.add_button("_OK", Gtk::RESPONSE_OK);
    box.set_default_response(Gtk::RESPONSE_OK);
    box.set_resizable(false);

    Gtk::Label label(prompt);
    label.set_xalign(0);
    label.set_line_wrap(true);
    label.set_max_width_chars(50);
    Gtk::Entry entry;
    entry.set_text(proposal);
    // Enter in the text box presses OK, the default response.
    entry.set_activates_default(true);
    entry.set_width_chars(40);
    label.set_mnemonic_widget(entry);
    // Screen readers announce the text box by the question it answers.
    entry.get_accessible()->set_name(prompt);
    auto* area = box.get_content_area();
    area->set_spacing(8);
    area->set_border_width(10);
    area->pack_start(label, Gtk::PACK_SHRINK);
    area->pack_start(entry, Gtk::PACK_SHRINK);
    area->show_all();
    // Typing goes straight into the text box when the dialog opens.
    entry.grab_focus();

    if (box.run() != Gtk::RESPONSE_OK) return {};
    return entry.get_text();
}

}  // namespace tallpine
