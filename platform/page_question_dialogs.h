// The questions a page puts to the user (alert, confirm, prompt, "leave this
// page?", a site's sign-in) and the program's own question about a page that
// no longer responds, as dialogs of the program's own over the window the
// page is in. The GTK implementation shows real dialogs
// (gtk_page_question_dialogs.cpp); tests answer them themselves.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/page_questions.h"

namespace Gtk {
class Window;
}

namespace tallpine {

// A page's script question.
struct PageQuestion {
    PageQuestionKind kind = PageQuestionKind::Alert;
    std::string host;         // the page's host; empty for a page without one
    std::string message;      // what the page says (not shown for LeavePage)
    std::string defaultText;  // the prompt's proposed answer
    bool offerNoMoreDialogs = false;  // show the check box kNoMoreDialogs
};

struct PageAnswer {
    // OK (Leave, for LeavePage); false for Cancel, Stay, Escape or closing
    // the dialog. An alert's answer is always taken as read.
    bool accepted = false;
    std::string text;          // the prompt's answer, when accepted
    bool noMoreDialogs = false;  // the check box was ticked
};

struct SignInQuestion {
    std::string host;
    std::string realm;
    bool retry = false;          // the site refused the last user name and password
    std::string proposedUser;    // filled in the user name field
};

struct SignInAnswer {
    bool accepted = false;  // Sign In; false for Cancel, Escape or closing the dialog
    std::string user;
    std::string password;
};

// A dialog on screen. Dropping it takes the dialog away without an answer:
// its answer function is then never called.
class OpenPageDialog {
public:
    virtual ~OpenPageDialog() = default;
};

class PageQuestionDialogs {
public:
    virtual ~PageQuestionDialogs() = default;
    // Each shows its dialog, modal over `parent`, and returns at once; the
    // answer function runs once, later, when the user answers (never after
    // the returned dialog is dropped).
    virtual std::unique_ptr<OpenPageDialog> ask(Gtk::Window* parent, const PageQuestion& question,
                                                std::function<void(const PageAnswer&)> answer) = 0;
    virtual std::unique_ptr<OpenPageDialog> signIn(Gtk::Window* parent, const SignInQuestion& question,
                                                   std::function<void(const SignInAnswer&)> answer) = 0;
    // "This page is not responding", Wait or Stop It: `answer` gets true for
    // Stop It; Wait, Escape or closing the dialog is false.
    virtual std::unique_ptr<OpenPageDialog> notResponding(Gtk::Window* parent, const std::string& host,
                                                          std::function<void(bool stop)> answer) = 0;
};

std::unique_ptr<PageQuestionDialogs> createGtkPageQuestionDialogs();

}  // namespace tallpine
