// The questions of pages over GTK: message dialogs, modal and transient for
// the window the page is in, captioned with the page's host. Being GTK's own
// widgets, their texts, fields and buttons are in the accessibility tree (a
// message dialog is announced as an alert). Escape closes a dialog as
// Cancel: OK for an alert, Stay for "leave this page?", Wait for a page
// that does not respond.
//
// The answer is handed on from the main loop after the dialog has gone from
// the screen, never from inside the dialog's own signal: whoever gets it may
// then drop the dialog at once.
#include <gtkmm.h>

#include <memory>
#include <utility>

#include "platform/page_question_dialogs.h"

namespace tallpine {

namespace {

// One dialog on screen. `alive` outlives it, so an answer already on its way
// is not delivered once the dialog has been dropped.
class GtkOpenDialog final : public OpenPageDialog {
public:
    explicit GtkOpenDialog(std::unique_ptr<Gtk::MessageDialog> dialog) : dialog_(std::move(dialog)) {}
    ~GtkOpenDialog() override { *alive_ = false; }
    Gtk::MessageDialog& dialog() { return *dialog_; }
    std::shared_ptr<bool> alive() const { return alive_; }

    // Calls `collect` with the dialog's response once, as it is answered,
    // and `deliver` with what it collected from the main loop afterwards.
    template <typename Answer>
    void onAnswer(std::function<Answer(int response)> collect, std::function<void(const Answer&)> deliver) {
        dialog_->signal_response().connect(
            [this, alive = alive_, collect = std::move(collect), deliver = std::move(deliver)](int response) {
                if (answered_) return;
                answered_ = true;
                const Answer answer = collect(response);
                dialog_->hide();
                Glib::signal_idle().connect_once([alive, deliver, answer] {
                    if (*alive) deliver(answer);
                });
            });
    }

private:
    std::unique_ptr<Gtk::MessageDialog> dialog_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool answered_ = false;
};

std::unique_ptr<GtkOpenDialog> messageDialog(Gtk::Window* parent, const std::string& title,
                                             const std::string& heading, const std::string& text,
                                             Gtk::MessageType type) {
    auto dialog = std::make_unique<Gtk::MessageDialog>(heading, false, type, Gtk::BUTTONS_NONE, true);
    // The page's words are shown as they are, never read as markup.
    dialog->set_secondary_text(text, false);
    dialog->set_title(title);
    if (parent) dialog->set_transient_for(*parent);
    return std::make_unique<GtkOpenDialog>(std::move(dialog));
}

// A field with its label beside it; the field has the label's words as its
// name in the accessibility tree too (GTK does not take them over).
Gtk::Entry& addField(Gtk::Grid& grid, int row, const char* label, const char* accessibleName) {
    auto* name = Gtk::make_managed<Gtk::Label>(label, Gtk::ALIGN_START, Gtk::ALIGN_CENTER, true);
    auto* entry = Gtk::make_managed<Gtk::Entry>();
    entry->get_accessible()->set_name(accessibleName);
    entry->set_activates_default(true);
    entry->set_hexpand(true);
    name->set_mnemonic_widget(*entry);
    grid.attach(*name, 0, row);
    grid.attach(*entry, 1, row);
    return *entry;
}

class GtkPageQuestionDialogs final : public PageQuestionDialogs {
public:
    std::unique_ptr<OpenPageDialog> ask(Gtk::Window* parent, const PageQuestion& question,
                                        std::function<void(const PageAnswer&)> answer) override {
        const bool leave = question.kind == PageQuestionKind::LeavePage;
        auto open = messageDialog(parent, pageQuestionTitle(question.host),
                                  pageQuestionHeading(question.host, question.kind),
                                  leave ? leavePageText(question.host) : question.message,
                                  question.kind == PageQuestionKind::Alert ? Gtk::MESSAGE_INFO : Gtk::MESSAGE_QUESTION);
        Gtk::MessageDialog& dialog = open->dialog();
        Gtk::Box* area = dialog.get_message_area();

        Gtk::Entry* entry = nullptr;
        if (question.kind == PageQuestionKind::Prompt) {
            entry = Gtk::make_managed<Gtk::Entry>();
            entry->set_text(question.defaultText);
            entry->set_activates_default(true);
            // The field is named by the page's question.
            entry->get_accessible()->set_name(question.message.empty() ? "Answer" : question.message);
            area->pack_start(*entry, Gtk::PACK_SHRINK);
        }
        Gtk::CheckButton* noMore = nullptr;
        if (question.offerNoMoreDialogs) {
            noMore = Gtk::make_managed<Gtk::CheckButton>(std::string(kNoMoreDialogs));
            area->pack_start(*noMore, Gtk::PACK_SHRINK);
        }
        area->show_all();

        switch (question.kind) {
            case PageQuestionKind::Alert:
                dialog.add_button("_OK", Gtk::RESPONSE_OK);
                break;
            case PageQuestionKind::Confirm:
            case PageQuestionKind::Prompt:
                dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
                dialog.add_button("_OK", Gtk::RESPONSE_OK);
                break;
            case PageQuestionKind::LeavePage:
                dialog.add_button("_Stay", Gtk::RESPONSE_CANCEL);
                dialog.add_button("_Leave", Gtk::RESPONSE_OK);
                break;
        }
        dialog.set_default_response(Gtk::RESPONSE_OK);

        const PageQuestionKind kind = question.kind;
        open->onAnswer<PageAnswer>(
            [kind, entry, noMore](int response) {
                PageAnswer a;
                a.accepted = kind == PageQuestionKind::Alert || response == Gtk::RESPONSE_OK;
                if (entry && a.accepted) a.text = entry->get_text();
                a.noMoreDialogs = noMore && noMore->get_active();
                return a;
            },
            std::move(answer));
        dialog.present();
        if (entry) entry->grab_focus();
        return open;
    }

    std::unique_ptr<OpenPageDialog> signIn(Gtk::Window* parent, const SignInQuestion& question,
                                           std::function<void(const SignInAnswer&)> answer) override {
        auto open = messageDialog(parent, pageQuestionTitle(question.host), signInHeading(question.host),
                                  signInText(question.realm, question.retry), Gtk::MESSAGE_QUESTION);
        Gtk::MessageDialog& dialog = open->dialog();
        auto* grid = Gtk::make_managed<Gtk::Grid>();
        grid->set_row_spacing(6);
        grid->set_column_spacing(12);
        Gtk::Entry& user = addField(*grid, 0, "_User name:", "User name");
        Gtk::Entry& password = addField(*grid, 1, "_Password:", "Password");
        password.set_visibility(false);
        password.set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
        user.set_text(question.proposedUser);
        dialog.get_message_area()->pack_start(*grid, Gtk::PACK_SHRINK);
        dialog.get_message_area()->show_all();
        dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
        dialog.add_button("_Sign In", Gtk::RESPONSE_OK);
        dialog.set_default_response(Gtk::RESPONSE_OK);
        Gtk::Entry* userField = &user;
        Gtk::Entry* passwordField = &password;
        open->onAnswer<SignInAnswer>(
            [userField, passwordField](int response) {
                SignInAnswer a;
                a.accepted = response == Gtk::RESPONSE_OK;
                if (a.accepted) {
                    a.user = userField->get_text();
                    a.password = passwordField->get_text();
                }
                return a;
            },
            std::move(answer));
        dialog.present();
        (question.proposedUser.empty() ? user : password).grab_focus();
        return open;
    }

    std::unique_ptr<OpenPageDialog> notResponding(Gtk::Window* parent, const std::string& host,
                                                  std::function<void(bool stop)> answer) override {
        auto open = messageDialog(parent, pageQuestionTitle(host), std::string(kNotResponding),
                                  notRespondingText(host), Gtk::MESSAGE_WARNING);
        Gtk::MessageDialog& dialog = open->dialog();
        dialog.add_button("_Wait", Gtk::RESPONSE_CANCEL);
        dialog.add_button("Stop _It", Gtk::RESPONSE_OK);
        dialog.set_default_response(Gtk::RESPONSE_CANCEL);
        open->onAnswer<bool>([](int response) { return response == Gtk::RESPONSE_OK; }, std::move(answer));
        dialog.present();
        return open;
    }
};

}  // namespace

std::unique_ptr<PageQuestionDialogs> createGtkPageQuestionDialogs() {
    return std::make_unique<GtkPageQuestionDialogs>();
}

}  // namespace tallpine
