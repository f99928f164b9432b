// Pages for the tests over the real engine, and the one way they wait for
// it to have done what it was going to do.
#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/web_view.h"
#include "tests/support/wait.h"

namespace tallpine::testing {

// Pages load and dialogs come from the engine's own processes: a slow
// machine gets longer than the usual deadline.
inline constexpr std::chrono::seconds kEngineDeadline{20};

// A page with this title and body; its elements of class "hit" fill the
// top-left corner, where the tests click.
inline std::string testPage(std::string_view title, std::string_view body) {
    return "<!DOCTYPE html><html><head><title>" + std::string(title) +
           "</title><style>body{margin:0} .hit{display:block;width:300px;height:150px}</style></head><body>" +
           std::string(body) + "</body></html>";
}

// Waits until the page's process has answered a script sent now, which it
// does after everything sent to it before (a click, a key, a load): what
// those were going to start has started by then, so a test can assert that
// something did not happen. The script changes nothing in the page.
inline bool pageCaughtUp(WebView& web) {
    // Shared with the answer, which may come after a wait that gave up.
    auto answered = std::make_shared<bool>(false);
    webkit_web_view_evaluate_javascript(
        static_cast<WebKitWebView*>(web.Application()), "0", -1, nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::shared_ptr<bool>> done(static_cast<std::shared_ptr<bool>*>(data));
            if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr))
                g_object_unref(value);
            **done = true;
        },
        new std::shared_ptr<bool>(answered));
    const bool caughtUp = pumpUntil([&] { return *answered; }, kEngineDeadline);
    pumpEvents();  // what the answer's own messages brought
    return caughtUp;
}

}  // namespace tallpine::testing
