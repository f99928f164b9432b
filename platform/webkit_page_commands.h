// Save as, print and print preview of a WebKit view: what the web view's
// ExecWB runs. Only webkit_web_view.cpp uses it.
#pragma once

#include <memory>

#include "platform/page_command_dialogs.h"

typedef struct _WebKitWebView WebKitWebView;

namespace tallpine {

class PageCommands {
public:
    PageCommands(WebKitWebView* view, std::unique_ptr<PageCommandDialogs> dialogs);
    ~PageCommands();
    PageCommands(const PageCommands&) = delete;
    PageCommands& operator=(const PageCommands&) = delete;

    // Runs an ExecWB command (OLECMDID_SAVEAS, _PRINT, _PRINTPREVIEW).
    // Returns false when the view refuses it: nothing loaded, or a command
    // it does not know.
    bool execute(int command);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tallpine
