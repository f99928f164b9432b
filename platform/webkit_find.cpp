// Find in page over WebKitFindController. A search goes to the web process
// twice: once to select the first match (search) and once to count them all
// (count_matches). The count is what the window shows, so the count's answer
// (counted-matches) is the result; a search with no match at all also says
// so at once (failed-to-find-text). The selection's own answer, found-text,
// carries no count worth showing and is not used. Both answers come back in
// the order their requests went, so a result never belongs to an older text
// than the one after it.
#include "platform/webkit_find.h"

#include <webkit2/webkit2.h>

#include <utility>

#include "platform/gobject_ptr.h"
#include "platform/web_view.h"

namespace tallpine {

namespace {

constexpr auto kFindOptions =
    static_cast<WebKitFindOptions>(WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND);

}  // namespace

struct WebKitFind::State {
    WebKitFindController* controller = nullptr;  // the view's own
    std::function<void(unsigned)> handler;
    bool searching = false;
    SignalHandler counted;
    SignalHandler failed;

    void report(unsigned matches) const {
        if (handler) handler(matches);
    }

    static void onCounted(WebKitFindController*, guint matches, gpointer self) {
        // More than the limit comes back as G_MAXUINT; it is reported as
        // one more than the limit.
        static_cast<State*>(self)->report(matches > kFindMatchLimit ? kFindMatchLimit + 1 : matches);
    }
    static void onFailed(WebKitFindController*, gpointer self) { static_cast<State*>(self)->report(0); }
};

WebKitFind::WebKitFind(WebKitWebView* view) : state_(std::make_unique<State>()) {
    state_->controller = webkit_web_view_get_find_controller(view);
    state_->counted = connectSignal(state_->controller, "counted-matches", G_CALLBACK(State::onCounted),
                                    state_.get());
    state_->failed = connectSignal(state_->controller, "failed-to-find-text", G_CALLBACK(State::onFailed),
                                   state_.get());
}

WebKitFind::~WebKitFind() = default;

void WebKitFind::find(const std::string& text, bool forward) {
    if (text.empty()) {
        finish();
        return;
    }
    const auto options =
        static_cast<WebKitFindOptions>(kFindOptions | (forward ? 0 : WEBKIT_FIND_OPTIONS_BACKWARDS));
    state_->searching = true;
    webkit_find_controller_search(state_->controller, text.c_str(), options, kFindMatchLimit);
    webkit_find_controller_count_matches(state_->controller, text.c_str(), kFindOptions, kFindMatchLimit);
}

void WebKitFind::next() {
    if (state_->searching) webkit_find_controller_search_next(state_->controller);
}

void WebKitFind::previous() {
    if (state_->searching) webkit_find_controller_search_previous(state_->controller);
}

void WebKitFind::finish() {
    if (!std::exchange(state_->searching, false)) return;
    webkit_find_controller_search_finish(state_->controller);
}

void WebKitFind::setHandler(std::function<void(unsigned matches)> handler) { state_->handler = std::move(handler); }

}  // namespace tallpine
