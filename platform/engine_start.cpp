#include "platform/engine_start.h"

#include <webkit2/webkit2.h>

#include "platform/cookie_store.h"
#include "platform/favorites_scheme.h"
#include "platform/spell_checking.h"

namespace tallpine {

namespace {

// Set by the program once it has loaded (StartedEngine::favoritesPages).
PageRequestHandler favoritesPages = nullptr;

void serveFavoritesRequest(WebKitURISchemeRequest* request, gpointer) {
    if (favoritesPages) {
        favoritesPages(request);
        return;
    }
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "The program has not loaded yet.");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void registerFavoritesScheme(WebKitWebContext* context) {
    static bool registered = false;
    if (registered) return;
    registered = true;
    webkit_web_context_register_uri_scheme(context, kFavoritesScheme, serveFavoritesRequest, nullptr, nullptr);
    // Pages from the web may neither load nor link to the folder pages.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_local(security, kFavoritesScheme);
}

}  // namespace

StartedEngine startEngine() {
    // Schemes go first, so that the view's first page already knows ours.
    registerFavoritesScheme(webkit_web_context_get_default());
    // The cookie store too: the network process opens it as it starts.
    static const std::string cookieStoreMessage = prepareCookieStore(webkit_web_context_get_default());
    enableSpellChecking(webkit_web_context_get_default());
    WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    g_object_ref_sink(view);
    // Any request to the page starts its process now instead of at the first
    // page. A message nothing answers is the lightest one (a script would
    // also start a JavaScript engine in this process, only to read its
    // result); it loads nothing and leaves no history.
    webkit_web_view_send_message_to_page(view, webkit_user_message_new("tallpine.start", nullptr), nullptr,
                                         nullptr, nullptr);
    return {reinterpret_cast<StartedView*>(view), &favoritesPages, cookieStoreMessage};
}

}  // namespace tallpine
