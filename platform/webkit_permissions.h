// What pages of one WebKit view ask permission for (location,
// notifications, camera, microphone), put to the user through the
// program's PermissionDialogs (permission_dialogs.h). Only
// webkit_web_view.cpp uses it.
#pragma once

#include <memory>

#include "platform/permission_dialogs.h"

typedef struct _WebKitWebView WebKitWebView;

namespace tallpine {

class WebKitPermissions {
public:
    // Answers the requests of the pages `view` shows. Nothing is granted
    // without a yes from the user, and nothing is kept here: the engine
    // itself remembers an answer for the page until it is reloaded.
    WebKitPermissions(WebKitWebView* view, std::unique_ptr<PermissionDialogs> dialogs);
    // Questions not yet asked are refused.
    ~WebKitPermissions();
    WebKitPermissions(const WebKitPermissions&) = delete;
    WebKitPermissions& operator=(const WebKitPermissions&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tallpine
