// Files a page starts downloading in one WebKit view, placed and reported
// through the program's Downloads (downloads.h). Only webkit_web_view.cpp
// uses it.
#pragma once

#include <functional>
#include <memory>

#include "platform/downloads.h"

typedef struct _WebKitWebView WebKitWebView;

namespace tallpine {

class WebKitDownloads {
public:
    // Called with the status when the page's own answer is an HTTP error the
    // engine cannot show: it is refused, never offered as a download, and
    // the load then fails.
    using ErrorAnswer = std::function<void(int status)>;

    // Takes the downloads that `view` starts. Without a `sink` every one is
    // refused and nothing is written.
    WebKitDownloads(WebKitWebView* view, Downloads* sink, ErrorAnswer errorAnswer = {});
    // Downloads still running are cancelled.
    ~WebKitDownloads();
    WebKitDownloads(const WebKitDownloads&) = delete;
    WebKitDownloads& operator=(const WebKitDownloads&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tallpine
