// The engine's "script-dialog" and "authenticate" signals, and its report
// that a page's process stopped responding, answered through the program's
// own dialogs. Each signal only takes the request (a reference kept, TRUE
// returned) and shows the dialog, which runs no loop of its own; the request
// is answered when the user answers, or as cancelled when the dialog has to
// go first (the user leaves the page, its process ends, the view goes).
//
// A page may ask in a loop, and a page answered at once runs thousands of
// dialogs a second without ever getting to a new load. So from the page's
// second dialog on the user may turn its dialogs off; its further ones are
// then answered as cancelled (a "leave this page?" as Leave) until another
// page commits, and the view ends such a page's process before loading what
// the user asks for next (pageIsHeld). The same holds for a page whose
// process stopped responding: the user is asked whether to wait or stop it,
// and leaving it ends it.
#include "platform/webkit_page_questions.h"

#include <gtkmm/window.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "platform/gobject_ptr.h"
#include "platform/webkit_toplevel.h"

namespace tallpine {

namespace {

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

PageQuestionKind kindOf(WebKitScriptDialogType type) {
    switch (type) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM: return PageQuestionKind::Confirm;
        case WEBKIT_SCRIPT_DIALOG_PROMPT: return PageQuestionKind::Prompt;
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: return PageQuestionKind::LeavePage;
        case WEBKIT_SCRIPT_DIALOG_ALERT: break;
    }
    return PageQuestionKind::Alert;
}

// Puts the answer into the engine's dialog (without closing it). A page
// whose dialogs are answered without asking gets Cancel, except that it is
// let go when it asks to be stayed on.
void fill(WebKitScriptDialog* dialog, PageQuestionKind kind, const PageAnswer& answer) {
    switch (kind) {
        case PageQuestionKind::Confirm:
        case PageQuestionKind::LeavePage:
            webkit_script_dialog_confirm_set_confirmed(dialog, answer.accepted);
            break;
        case PageQuestionKind::Prompt:
            // No text is the page's null: cancelled.
            if (answer.accepted) webkit_script_dialog_prompt_set_text(dialog, answer.text.c_str());
            break;
        case PageQuestionKind::Alert:
            break;
    }
}

PageAnswer cancelled(PageQuestionKind kind) {
    PageAnswer answer;
    answer.accepted = kind == PageQuestionKind::LeavePage;
    return answer;
}

// Schemes of the sign-in that are no user name and password: the engine's
// own answer stands (a certificate the program does not have is not sent).
bool isPasswordScheme(WebKitAuthenticationScheme scheme) {
    switch (scheme) {
        case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED:
        case WEBKIT_AUTHENTICATION_SCHEME_SERVER_TRUST_EVALUATION_REQUESTED:
        case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_PIN_REQUESTED:
            return false;
        default:
            return true;
    }
}

// After Wait, a page still not responding is asked about again this much
// later, as long as it stays so.
constexpr guint kAskAgainAfterWaitMs = 15 * 1000;

}  // namespace

struct WebKitPageQuestions::State {
    struct ScriptQuestion {
        int id = 0;
        WebKitScriptDialog* dialog = nullptr;  // our reference
        PageQuestionKind kind = PageQuestionKind::Alert;
        std::unique_ptr<OpenPageDialog> open;
    };
    struct SignIn {
        int id = 0;
        GObjectPtr<WebKitAuthenticationRequest> request;
        SignalHandler cancelled;
        std::unique_ptr<OpenPageDialog> open;
    };

    WebKitWebView* view = nullptr;
    std::unique_ptr<PageQuestionDialogs> dialogs;
    Actions actions;
    std::vector<SignalHandler> handlers;
    std::list<ScriptQuestion> scriptQuestions;
    std::list<SignIn> signIns;
    std::unique_ptr<OpenPageDialog> notResponding;
    IdleSource askAgain;
    int lastId = 0;

    std::string pageAddress;  // the page last committed
    int pageDialogs = 0;      // dialogs the page has shown since it committed
    bool dialogsOff = false;  // the user turned the page's dialogs off
    bool unresponsive = false;
    bool stayed = false;  // the user chose to stay on the page when it asked

    Gtk::Window* window() const { return toplevelOf(view); }
    std::string host() const { return hostOf(pageAddress.empty() ? text(webkit_web_view_get_uri(view)) : pageAddress); }

    static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
        auto* me = static_cast<State*>(data);
        const PageQuestionKind kind = kindOf(webkit_script_dialog_get_dialog_type(dialog));
        if (me->dialogsOff) {
            // Answered here and now; the engine closes the dialog itself.
            fill(dialog, kind, cancelled(kind));
            return TRUE;
        }
        PageQuestion question;
        question.kind = kind;
        question.host = me->host();
        question.message = text(webkit_script_dialog_get_message(dialog));
        if (kind == PageQuestionKind::Prompt) question.defaultText = text(webkit_script_dialog_prompt_get_default_text(dialog));
        question.offerNoMoreDialogs = ++me->pageDialogs >= 2;
        // "Not responding" gives way to the page's own question: the engine
        // does not count the time the page waits for an answer.
        me->notResponding.reset();

        auto& q = me->scriptQuestions.emplace_back();
        q.id = ++me->lastId;
        q.dialog = webkit_script_dialog_ref(dialog);
        q.kind = kind;
        const int id = q.id;
        q.open = me->dialogs->ask(me->window(), question,
                                  [me, id](const PageAnswer& answer) { me->answerScript(id, answer); });
        return TRUE;
    }

    void answerScript(int id, const PageAnswer& answer) {
        auto it = std::find_if(scriptQuestions.begin(), scriptQuestions.end(),
                               [id](const ScriptQuestion& q) { return q.id == id; });
        if (it == scriptQuestions.end()) return;
        ScriptQuestion q = std::move(*it);
        scriptQuestions.erase(it);
        if (answer.noMoreDialogs) dialogsOff = true;
        const bool stayedNow = q.kind == PageQuestionKind::LeavePage && !answer.accepted;
        close(q, answer);
        if (stayedNow) {
            stayed = true;
            if (actions.stayedOnPage) actions.stayedOnPage();
        }
    }

    static void close(ScriptQuestion& q, const PageAnswer& answer) {
        q.open.reset();
        fill(q.dialog, q.kind, answer);
        webkit_script_dialog_close(q.dialog);
        webkit_script_dialog_unref(std::exchange(q.dialog, nullptr));
    }

    static gboolean onAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer data) {
        auto* me = static_cast<State*>(data);
        if (!isPasswordScheme(webkit_authentication_request_get_scheme(request))) return FALSE;
        SignInQuestion question;
        question.host = text(webkit_authentication_request_get_host(request));
        question.realm = text(webkit_authentication_request_get_realm(request));
        question.retry = webkit_authentication_request_is_retry(request);
        if (WebKitCredential* proposed = webkit_authentication_request_get_proposed_credential(request)) {
            question.proposedUser = text(webkit_credential_get_username(proposed));
            webkit_credential_free(proposed);
        }

        auto& s = me->signIns.emplace_back();
        s.id = ++me->lastId;
        s.request.reset(WEBKIT_AUTHENTICATION_REQUEST(g_object_ref(request)));
        s.cancelled = connectSignal(request, "cancelled", G_CALLBACK(onSignInCancelled), me);
        const int id = s.id;
        s.open = me->dialogs->signIn(me->window(), question,
                                     [me, id](const SignInAnswer& answer) { me->answerSignIn(id, answer); });
        return TRUE;
    }

    void answerSignIn(int id, const SignInAnswer& answer) {
        auto it = std::find_if(signIns.begin(), signIns.end(), [id](const SignIn& s) { return s.id == id; });
        if (it == signIns.end()) return;
        SignIn s = std::move(*it);
        signIns.erase(it);
        s.cancelled.disconnect();
        s.open.reset();
        if (!answer.accepted) {
            webkit_authentication_request_cancel(s.request.get());
            return;
        }
        // Kept for this run of the program only, like everything a page is
        // granted.
        WebKitCredential* credential = webkit_credential_new(answer.user.c_str(), answer.password.c_str(),
                                                             WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
        webkit_authentication_request_authenticate(s.request.get(), credential);
        webkit_credential_free(credential);
    }

    // The engine gave the sign-in up (the load was stopped or replaced): its
    // dialog goes.
    static void onSignInCancelled(WebKitAuthenticationRequest* request, gpointer data) {
        auto* me = static_cast<State*>(data);
        auto it = std::find_if(me->signIns.begin(), me->signIns.end(),
                               [request](const SignIn& s) { return s.request.get() == request; });
        if (it == me->signIns.end()) return;
        SignIn s = std::move(*it);
        me->signIns.erase(it);
        s.cancelled.disconnect();
        s.open.reset();
    }

    void cancelSignIns() {
        for (SignIn& s : std::exchange(signIns, {})) {
            s.cancelled.disconnect();
            s.open.reset();
            webkit_authentication_request_cancel(s.request.get());
        }
    }

    void cancelScriptQuestions() {
        for (ScriptQuestion& q : std::exchange(scriptQuestions, {})) close(q, cancelled(q.kind));
    }

    static void onResponsiveChanged(GObject*, GParamSpec*, gpointer data) {
        auto* me = static_cast<State*>(data);
        me->unresponsive = !webkit_web_view_get_is_web_process_responsive(me->view);
        if (me->unresponsive)
            me->askWhetherToWait();
        else
            me->stopAsking();
    }

    void askWhetherToWait() {
        askAgain.cancel();
        if (notResponding || !scriptQuestions.empty()) return;
        notResponding = dialogs->notResponding(window(), host(), [this](bool stop) {
            notResponding.reset();
            if (stop) {
                if (actions.stopPage) actions.stopPage();
            } else if (unresponsive) {
                askAgain.postAfter(kAskAgainAfterWaitMs, onAskAgain, this);
            }
        });
    }

    static gboolean onAskAgain(gpointer data) {
        auto* me = static_cast<State*>(data);
        me->askAgain.ran();
        if (me->unresponsive) me->askWhetherToWait();
        return G_SOURCE_REMOVE;
    }

    void stopAsking() {
        askAgain.cancel();
        notResponding.reset();
    }

    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* me = static_cast<State*>(data);
        if (event == WEBKIT_LOAD_STARTED) me->stayed = false;
        if (event != WEBKIT_LOAD_COMMITTED) return;
        // A new page: its dialogs are its own.
        me->pageAddress = text(webkit_web_view_get_uri(view));
        me->pageDialogs = 0;
        me->dialogsOff = false;
        me->stayed = false;
    }

    // With the page's process gone, nothing it asked can be answered, the
    // page asks nothing more, and the next process starts out responding.
    static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
        auto* me = static_cast<State*>(data);
        me->cancelScriptQuestions();
        me->dialogsOff = false;
        me->unresponsive = false;
        me->stopAsking();
    }
};

WebKitPageQuestions::WebKitPageQuestions(WebKitWebView* view, std::unique_ptr<PageQuestionDialogs> dialogs,
                                         Actions actions)
    : state_(std::make_unique<State>()) {
    State* s = state_.get();
    s->view = view;
    s->dialogs = dialogs ? std::move(dialogs) : createGtkPageQuestionDialogs();
    s->actions = std::move(actions);
    s->handlers.push_back(connectSignal(view, "script-dialog", G_CALLBACK(State::onScriptDialog), s));
    s->handlers.push_back(connectSignal(view, "authenticate", G_CALLBACK(State::onAuthenticate), s));
    s->handlers.push_back(
        connectSignal(view, "notify::is-web-process-responsive", G_CALLBACK(State::onResponsiveChanged), s));
    s->handlers.push_back(connectSignal(view, "load-changed", G_CALLBACK(State::onLoadChanged), s));
    s->handlers.push_back(
        connectSignal(view, "web-process-terminated", G_CALLBACK(State::onWebProcessTerminated), s));
}

WebKitPageQuestions::~WebKitPageQuestions() {
    state_->handlers.clear();
    state_->stopAsking();
    state_->cancelScriptQuestions();
    state_->cancelSignIns();
}

bool WebKitPageQuestions::pageIsHeld() const { return state_->dialogsOff || state_->unresponsive; }

void WebKitPageQuestions::leavingPage() {
    state_->cancelScriptQuestions();
    state_->stopAsking();
}

bool WebKitPageQuestions::stayedOnPage() const { return state_->stayed; }

const std::string& WebKitPageQuestions::pageAddress() const { return state_->pageAddress; }

}  // namespace tallpine
