// What the pages of one WebKit view ask the user (alert, confirm, prompt,
// "leave this page?", a site's sign-in) and the question about a page that
// no longer responds, put through the program's PageQuestionDialogs
// (page_question_dialogs.h) over the window the view is in. Only
// webkit_web_view.cpp uses it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/page_question_dialogs.h"

typedef struct _WebKitWebView WebKitWebView;

namespace tallpine {

class WebKitPageQuestions {
public:
    // What the view does for the questions.
    struct Actions {
        // The user chose Stop It for a page that does not respond: end its
        // process (the view then shows that the page stopped).
        std::function<void()> stopPage;
        // The user chose to stay on a page that asked before being left:
        // the view's address is the page's own again.
        std::function<void()> stayedOnPage;
    };

    WebKitPageQuestions(WebKitWebView* view, std::unique_ptr<PageQuestionDialogs> dialogs, Actions actions);
    // Questions still open are answered as cancelled.
    ~WebKitPageQuestions();
    WebKitPageQuestions(const WebKitPageQuestions&) = delete;
    WebKitPageQuestions& operator=(const WebKitPageQuestions&) = delete;

    // Whether a load alone cannot take the user away from the page, so its
    // process must end first: the user turned its dialogs off (it may be
    // asking in a loop, answered at once, and never get to a new load) or
    // the engine reports that it does not respond.
    bool pageIsHeld() const;
    // The user is leaving the page: its open questions go, answered as
    // cancelled, and "not responding" is no longer asked.
    void leavingPage();
    // Since the user chose to stay on the page that asked, until the next
    // load starts: the engine then gives the abandoned address as the
    // view's, and pageAddress() is the page's own.
    bool stayedOnPage() const;
    // The address of the page last committed.
    const std::string& pageAddress() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tallpine
