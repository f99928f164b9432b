// Find in page for one WebKit view, over the engine's find controller. Only
// webkit_web_view.cpp uses it.
#pragma once

#include <functional>
#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace tallpine {

class WebKitFind {
public:
    explicit WebKitFind(WebKitWebView* view);
    ~WebKitFind();
    WebKitFind(const WebKitFind&) = delete;
    WebKitFind& operator=(const WebKitFind&) = delete;

    // As the WebView operations of the same names (web_view.h).
    void find(const std::string& text, bool forward);
    void next();
    void previous();
    void finish();
    void setHandler(std::function<void(unsigned matches)> handler);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tallpine
