// The permission question over GTK: a modal message dialog, transient for
// the window, naming the page's address and what it wants. Only the Yes
// button grants; No is the default, so Enter or Escape refuses.
#include <gtkmm.h>

#include <list>

#include "platform/permission_dialogs.h"

namespace tallpine {

namespace {

class GtkPermissionDialogs final : public PermissionDialogs, public sigc::trackable {
public:
    void askPermission(Gtk::Window* parent, const std::string& address, PermissionKind kind,
                       std::function<void(bool granted)> answer) override {
        auto& dialog = open_.emplace_back(permissionQuestion(address, kind), false, Gtk::MESSAGE_QUESTION,
                                          Gtk::BUTTONS_NONE, true);
        dialog.set_secondary_text("Do you allow it?");
        dialog.add_button("_No", Gtk::RESPONSE_NO);
        dialog.add_button("_Yes", Gtk::RESPONSE_YES);
        dialog.set_default_response(Gtk::RESPONSE_NO);
        if (parent) dialog.set_transient_for(*parent);
        dialog.set_title("Permission");
        const Question where = std::prev(open_.end());
        dialog.signal_response().connect([this, where, answer = std::move(answer)](int response) {
            where->hide();
            answer(response == Gtk::RESPONSE_YES);
            // The dialog goes once its signal has returned (and with this
            // object, if that goes first).
            Glib::signal_idle().connect_once(sigc::bind(sigc::mem_fun(*this, &GtkPermissionDialogs::close), where));
        });
        dialog.present();
    }

private:
    using Question = std::list<Gtk::MessageDialog>::iterator;
    void close(Question where) { open_.erase(where); }

    // The questions on screen; one dialog per request.
    std::list<Gtk::MessageDialog> open_;
};

}  // namespace

std::unique_ptr<PermissionDialogs> createGtkPermissionDialogs() { return std::make_unique<GtkPermissionDialogs>(); }

}  // namespace tallpine
