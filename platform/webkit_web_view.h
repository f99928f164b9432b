// The web view over WebKitGTK. The only header of the program that knows the
// engine exists is its .cpp; callers see the WebView interface.
#pragma once

#include <memory>

#include "platform/web_view.h"

namespace tallpine {

std::unique_ptr<WebView> createWebKitWebView();

}  // namespace tallpine
