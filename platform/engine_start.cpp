#include "platform/engine_start.h"

#include <webkit2/webkit2.h>

#include "platform/favorites_scheme.h"

namespace tallpine {

StartedView* startEngine() {
    // Schemes go first, so that the view's first page already knows ours.
    registerFavoritesScheme(webkit_web_context_get_default());
    WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    g_object_ref_sink(view);
    // Any request to the page starts its process now instead of at the first
    // page. A message nothing answers is the lightest one (a script would
    // also start a JavaScript engine in this process, only to read its
    // result); it loads nothing and leaves no history.
    webkit_web_view_send_message_to_page(view, webkit_user_message_new("tallpine.start", nullptr), nullptr,
                                         nullptr, nullptr);
    return reinterpret_cast<StartedView*>(view);
}

}  // namespace tallpine
