// The web view over WebKitGTK. The only header of the program that knows the
// engine exists is its .cpp; callers see the WebView interface.
#pragma once

#include <memory>

#include "platform/page_command_dialogs.h"
#include "platform/web_view.h"

namespace tallpine {

// The save dialog and the print preview window are GTK's unless `pageDialogs`
// says otherwise.
std::unique_ptr<WebView> createWebKitWebView(std::unique_ptr<PageCommandDialogs> pageDialogs = nullptr);

}  // namespace tallpine
