#include "platform/engine_start.h"

#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>
#include <utility>

#include "platform/core/page_memory.h"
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

// The machine's memory in MiB; 0 when it cannot be known.
std::uint64_t machineMemoryMiB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / (1024 * 1024);
}

// The engine's context, with the memory limit of its page processes. The
// limit can only be given as the context is made, so the program makes its
// own instead of taking the engine's default one (which is the same in all
// else: its data and cache go to the same folders).
WebKitWebContext* makeContext(unsigned limitMiB) {
    WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(memory, limitMiB);
    webkit_memory_pressure_settings_set_kill_threshold(memory, kPageMemoryKillThreshold);
    // The engine looks every 30 seconds by default, long enough for a page
    // to take gigabytes; once a second costs a read of the process's
    // memory figures.
    webkit_memory_pressure_settings_set_poll_interval(memory, 1.0);
    auto* context =
        WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory, nullptr));
    webkit_memory_pressure_settings_free(memory);
    return context;
}

// The engine's context, made by prepared(); it lives as long as the program.
WebKitWebContext* engineContext = nullptr;

void afterFirstPage() {
    static bool done = false;
    if (std::exchange(done, true)) return;
    enableSpellChecking(engineContext);
}

// What the engine's start does once, with or without the toolkit.
struct Prepared {
    SandboxState sandbox;
    std::string cookieStoreMessage;
    unsigned pageMemoryLimitMiB = 0;
};

const Prepared& prepared(const EngineSettings& settings = {}) {
    static const Prepared once = [&settings] {
        Prepared p;
        makePrivateFolders();
        // The check runs bubblewrap, which takes a few milliseconds: it runs
        // while the engine's context is made.
        std::optional<SandboxCheck> check;
        std::thread checking;
        if (!sandboxTurnedOff(g_getenv(kNoSandboxVariable))) checking = std::thread([&check] { check = checkSandbox(); });
        p.pageMemoryLimitMiB = settings.pageMemoryLimitMiB
                                   ? settings.pageMemoryLimitMiB
                                   : static_cast<unsigned>(std::min<std::uint64_t>(
                                         pageMemoryLimitMiB(machineMemoryMiB()), G_MAXUINT));
        WebKitWebContext* context = engineContext = makeContext(p.pageMemoryLimitMiB);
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

void prepareEngine(const EngineSettings& settings) { prepared(settings); }

StartedEngine startEngine() {
    const Prepared& p = prepared();
    const SandboxState& sandbox = p.sandbox;
    const std::string& cookieStoreMessage = p.cookieStoreMessage;
    WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(engineContext));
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
            cookieStoreMessage, &afterFirstPage, p.pageMemoryLimitMiB};
}

}  // namespace tallpine
