#include "platform/engine_start.h"

#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/core/startup_trace.h"
#include "platform/cookie_store.h"
#include "platform/favorites_scheme.h"
#include "platform/sandbox_check.h"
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

// The program's settings, and the engine's data and cache (which the engine
// keeps under the program's name): readable by the user alone. The engine
// would make its folders readable by everyone; made first, they keep the
// mode given here, and folders an older version made are tightened.
void makePrivateFolders() {
    for (const char* base : {g_get_user_config_dir(), g_get_user_data_dir(), g_get_user_cache_dir()}) {
        gchar* folder = g_build_filename(base, "tallpine", nullptr);
        if (g_mkdir_with_parents(folder, 0700) != 0 || g_chmod(folder, 0700) != 0)
            std::fprintf(stderr, "tallpine: cannot make %s private: %s\n", folder, g_strerror(errno));
        g_free(folder);
    }
}

struct SandboxState {
    bool sandboxed = false;
    std::string notice;
};

// Turns the sandbox on when it can start here. The engine takes the setting
// only before its first process starts (later it aborts the program), so
// this runs once, before any view is made.
SandboxState setUpSandbox(WebKitWebContext* context, const std::optional<SandboxCheck>& checked) {
    if (sandboxTurnedOff(g_getenv(kNoSandboxVariable))) {
        std::fprintf(stderr, "tallpine: pages run without the sandbox (%s is set)\n", kNoSandboxVariable);
        return {};
    }
    const SandboxCheck check = checked ? *checked : checkSandbox();
    if (!check.usable) {
        std::fprintf(stderr, "tallpine: pages run without the sandbox: %s\n", check.problem.c_str());
        return {false, sandboxNotice(check.problem)};
    }
    // No folder is added to it: the engine gives a page process what it
    // needs of the program's folders and of a local file the user opens.
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    return {true, {}};
}

void afterFirstPage() {
    static bool done = false;
    if (std::exchange(done, true)) return;
    enableSpellChecking(webkit_web_context_get_default());
}

// What the engine's start does once, with or without the toolkit.
struct Prepared {
    SandboxState sandbox;
    std::string cookieStoreMessage;
};

const Prepared& prepared() {
    static const Prepared once = [] {
        Prepared p;
        makePrivateFolders();
        // The check runs bubblewrap, which takes a few milliseconds: it runs
        // while the engine's context is made.
        std::optional<SandboxCheck> check;
        std::thread checking;
        if (!sandboxTurnedOff(g_getenv(kNoSandboxVariable))) checking = std::thread([&check] { check = checkSandbox(); });
        WebKitWebContext* context = webkit_web_context_get_default();
        if (checking.joinable()) checking.join();
        p.sandbox = setUpSandbox(context, check);
        // Schemes go first, so that the view's first page already knows ours.
        registerFavoritesScheme(context);
        startupMark("engine context made, sandbox checked");
        // The cookie store too: the network process opens it as it starts.
        p.cookieStoreMessage = prepareCookieStore(context);
        // Asking the network process anything starts it now, while the
        // toolkit starts, instead of beside the page process.
        webkit_cookie_manager_get_accept_policy(
            webkit_website_data_manager_get_cookie_manager(webkit_web_context_get_website_data_manager(context)),
            nullptr, nullptr, nullptr);
        return p;
    }();
    return once;
}

}  // namespace

void prepareEngine() { prepared(); }

StartedEngine startEngine() {
    const Prepared& p = prepared();
    const SandboxState& sandbox = p.sandbox;
    const std::string& cookieStoreMessage = p.cookieStoreMessage;
    WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    g_object_ref_sink(view);
    // Any request to the page starts its process now instead of at the first
    // page. A message nothing answers is the lightest one (a script would
    // also start a JavaScript engine in this process, only to read its
    // result); it loads nothing and leaves no history. Its answer (that
    // nothing there handles it) says the process is up: a mark for the
    // start-up trace.
    webkit_web_view_send_message_to_page(
        view, webkit_user_message_new("tallpine.start", nullptr), nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
            GError* error = nullptr;
            if (WebKitUserMessage* reply =
                    webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(source), result, &error))
                g_object_unref(reply);
            g_clear_error(&error);
            startupMark("page process answered");
        },
        nullptr);
    return {reinterpret_cast<StartedView*>(view), &favoritesPages, sandbox.sandboxed, sandbox.notice,
            cookieStoreMessage, &afterFirstPage};
}

}  // namespace tallpine
