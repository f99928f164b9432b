// Start at startContentBlocking. The steps, each from the main loop:
//   checkLists (worker thread: the lists' checksum) -> onChecked
//     lists missing          -> Off, the notice once
//     the store has the key's -> loadCompiled -> Applied
//     list                      (a list that fails to load is removed and
//                               compiled again, as is a missing one: compile,
//                               after the first page -> loadCompiled)
// The page's context menu offers "Allow ads on <host>" or "Block ads on
// <host>"; either changes the settings and compiles again.
#include "platform/content_blocking.h"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/core/content_rules.h"
#include "platform/gobject_ptr.h"
#include "platform/web_view.h"
#include "settings/keys.h"

namespace tallpine {

namespace {

// The compiled list's name in the store: this and the start of its key, so
// that a list made from other lists or other allowed hosts never goes by the
// name of one the engine has already been given.
constexpr const char* kIdentifierPrefix = "blocking-";
// Changed whenever the converter writes different rules for the same lists,
// so that a compiled list of an older version is compiled again.
constexpr const char* kConverterVersion = "content-rules 1";
constexpr const char* kListFolder = "/usr/share/chromium/extensions/ublock-origin/assets/thirdparties/";

std::string executableFolder() {
    GCharPtr self(g_file_read_link("/proc/self/exe", nullptr));
    if (!self) return ".";
    GCharPtr folder(g_path_get_dirname(self.get()));
    return folder.get();
}

// The checksum of the lists, the allowed hosts and the converter's version:
// what the compiled list was made from. Empty, with `missing` set, when a
// list cannot be read.
struct Checked {
    std::string key;
    std::string missing;
};

Checked checksum(const std::vector<std::string>& lists, const std::string& hosts) {
    Checked checked;
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(sum, reinterpret_cast<const guchar*>(kConverterVersion), -1);
    for (const std::string& list : lists) {
        gchar* text = nullptr;
        gsize length = 0;
        if (!g_file_get_contents(list.c_str(), &text, &length, nullptr)) {
            checked.missing = list;
            g_checksum_free(sum);
            return checked;
        }
        g_checksum_update(sum, reinterpret_cast<const guchar*>(list.c_str()), -1);
        g_checksum_update(sum, reinterpret_cast<const guchar*>(text), static_cast<gssize>(length));
        g_free(text);
    }
    g_checksum_update(sum, reinterpret_cast<const guchar*>(hosts.c_str()), -1);
    checked.key = g_checksum_get_string(sum);
    g_checksum_free(sum);
    return checked;
}

// Empties the store folder: ours alone, it holds the engine's compiled list
// and our key beside it.
void clearFolder(const std::string& folder) {
    GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
    if (!dir) return;
    while (const char* name = g_dir_read_name(dir)) {
        GCharPtr path(g_build_filename(folder.c_str(), name, nullptr));
        g_remove(path.get());
    }
    g_dir_close(dir);
}

class EngineBlocking final : public ContentBlocking {
public:
    EngineBlocking(WebView& view, SettingsStore& settings, ContentBlockingSetup setup, bool firstPageIsHome,
                   std::function<void(const std::string&)> notice)
        : settings_(settings), setup_(std::move(setup)), notice_(std::move(notice)), cancel_(g_cancellable_new()) {
        view_ = static_cast<WebKitWebView*>(view.Application());
        manager_ = webkit_web_view_get_user_content_manager(view_);
        g_mkdir_with_parents(setup_.storeFolder.c_str(), 0700);
        store_.reset(webkit_user_content_filter_store_new(setup_.storeFolder.c_str()));
        handlers_.push_back(connectSignal(view_, "context-menu", G_CALLBACK(onContextMenu), this));
        handlers_.push_back(connectSignal(view_, "load-changed", G_CALLBACK(onLoadChanged), this));
        action_.reset(g_simple_action_new("tallpine-toggle-ads", nullptr));
        handlers_.push_back(connectSignal(action_.get(), "activate", G_CALLBACK(onToggle), this));
        if (firstPageIsHome) {
            // Nothing before the first page; checked once it has loaded.
            waitingForFirstPage_ = true;
        } else {
            holdFirstNavigation_ = true;
            handlers_.push_back(connectSignal(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this));
            checkLists();
        }
    }

    ~EngineBlocking() override {
        if (delayedCompile_) g_source_remove(delayedCompile_);
        g_cancellable_cancel(cancel_.get());
        releaseNavigation();
        handlers_.clear();
        if (compiler_) g_subprocess_force_exit(compiler_.get());
    }

    BlockingState state() const override { return state_; }

    bool isAllowed(const std::string& host) const override {
        const auto hosts = allowedHosts();
        return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
    }

    void setAllowed(const std::string& host, bool allowed) override {
        if (host.empty() || isAllowed(host) == allowed) return;
        auto hosts = allowedHosts();
        if (allowed)
            hosts.push_back(host);
        else
            hosts.erase(std::remove(hosts.begin(), hosts.end(), host), hosts.end());
        Settings(settings_).write(keys::kAllowedHosts, hostListText(hosts));
        reloadHost_ = host;
        if (state_ == BlockingState::Off && listsMissing_) return;
        if (checking_ || compiler_) {
            again_ = true;
            return;
        }
        waitingForFirstPage_ = false;
        checkLists();
    }

    void setStateHandler(std::function<void(BlockingState)> handler) override { stateHandler_ = std::move(handler); }

private:
    std::vector<std::string> allowedHosts() const {
        return parseHostList(Settings(settings_).read(keys::kAllowedHosts, ""));
    }

    void setState(BlockingState state) {
        state_ = state;
        if (stateHandler_) stateHandler_(state);
    }

    // ---- The lists' checksum, off the main thread ----

    struct CheckTask {
        std::vector<std::string> lists;
        std::string hosts;
        Checked result;
    };

    void checkLists() {
        checking_ = true;
        again_ = false;
        auto* work = new CheckTask{setup_.lists, hostListText(allowedHosts()), {}};
        GTask* task = g_task_new(nullptr, cancel_.get(), onChecked, this);
        g_task_set_task_data(task, work, [](gpointer p) { delete static_cast<CheckTask*>(p); });
        g_task_run_in_thread(task, [](GTask* t, gpointer, gpointer data, GCancellable*) {
            auto* w = static_cast<CheckTask*>(data);
            w->result = checksum(w->lists, w->hosts);
            g_task_return_boolean(t, TRUE);
        });
        g_object_unref(task);
    }

    static void onChecked(GObject*, GAsyncResult* result, gpointer self) {
        GError* error = nullptr;
        g_task_propagate_boolean(G_TASK(result), &error);
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            g_error_free(error);
            return;
        }
        g_clear_error(&error);
        auto* me = static_cast<EngineBlocking*>(self);
        const Checked checked = static_cast<CheckTask*>(g_task_get_task_data(G_TASK(result)))->result;
        me->checking_ = false;
        if (!checked.missing.empty()) {
            me->listsMissing_ = true;
            me->releaseNavigation();
            std::fprintf(stderr, "tallpine: ads and trackers are not blocked: %s cannot be read\n",
                         checked.missing.c_str());
            if (!std::exchange(me->noticeGiven_, true) && me->notice_) me->notice_(missingListsNotice(checked.missing));
            me->setState(BlockingState::Off);
            return;
        }
        me->identifier_ = kIdentifierPrefix + checked.key.substr(0, 16);
        if (me->again_) return me->checkLists();
        me->loadCompiled();
    }

    // ---- Loading the compiled list ----

    void loadCompiled() {
        webkit_user_content_filter_store_load(store_.get(), identifier_.c_str(), cancel_.get(), onLoaded, this);
    }

    static void onLoaded(GObject* store, GAsyncResult* result, gpointer self) {
        GError* error = nullptr;
        WebKitUserContentFilter* filter =
            webkit_user_content_filter_store_load_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            g_error_free(error);
            return;
        }
        auto* me = static_cast<EngineBlocking*>(self);
        if (!filter) {
            // Not compiled yet for these lists and hosts; or damaged, from
            // another version of the engine, or unreadable: compiled again.
            if (!g_error_matches(error, WEBKIT_USER_CONTENT_FILTER_ERROR,
                                 WEBKIT_USER_CONTENT_FILTER_ERROR_NOT_FOUND) || me->compiledOnce_)
                std::fprintf(stderr, "tallpine: the compiled filter list cannot be loaded (%s); compiling it again\n",
                             error ? error->message : "no reason given");
            g_clear_error(&error);
            me->compileWhenDue();
            return;
        }
        if (!me->appliedIdentifier_.empty())
            webkit_user_content_manager_remove_filter_by_id(me->manager_, me->appliedIdentifier_.c_str());
        webkit_user_content_manager_add_filter(me->manager_, filter);
        me->appliedIdentifier_ = me->identifier_;
        webkit_user_content_filter_unref(filter);
        me->releaseNavigation();
        me->setState(BlockingState::Applied);
        me->reloadChangedHost();
    }

    // The page of a host whose choice changed shows the change at once.
    void reloadChangedHost() {
        const std::string host = std::exchange(reloadHost_, {});
        const char* uri = webkit_web_view_get_uri(view_);
        if (!host.empty() && uri && blockingHost(uri) == host) webkit_web_view_reload(view_);
    }

    // ---- Compiling, in the helper ----

    void compileWhenDue() {
        // Never ahead of the first page: the held navigation goes on
        // unblocked, and the helper starts once the page has loaded.
        releaseNavigation();
        if (!firstPageLoaded_) {
            compileAfterFirstPage_ = true;
            return;
        }
        if (compiledOnce_ || setup_.firstCompileDelayMs == 0) return compile();
        if (delayedCompile_) return;
        delayedCompile_ = g_timeout_add(setup_.firstCompileDelayMs, onCompileDue, this);
    }

    static gboolean onCompileDue(gpointer self) {
        auto* me = static_cast<EngineBlocking*>(self);
        me->delayedCompile_ = 0;
        if (!me->compiler_) me->compile();
        return G_SOURCE_REMOVE;
    }

    void compile() {
        setState(BlockingState::Compiling);
        // What the store holds is of no more use: lists of other hosts or
        // older lists, or a damaged one. A list the engine has in use stays
        // open to it.
        clearFolder(setup_.storeFolder);
        compiledOnce_ = true;
        std::vector<const char*> argv{setup_.compiler.c_str(), setup_.storeFolder.c_str(), identifier_.c_str()};
        const std::string hosts = hostListText(allowedHosts());
        argv.push_back(hosts.c_str());
        for (const std::string& list : setup_.lists) argv.push_back(list.c_str());
        argv.push_back(nullptr);
        GError* error = nullptr;
        compiler_.reset(g_subprocess_newv(argv.data(), G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error));
        if (!compiler_) {
            std::fprintf(stderr, "tallpine: cannot start %s: %s\n", setup_.compiler.c_str(), error->message);
            g_error_free(error);
            setState(BlockingState::Off);
            return;
        }
        g_subprocess_communicate_utf8_async(compiler_.get(), nullptr, cancel_.get(), onCompiled, this);
    }

    static void onCompiled(GObject* process, GAsyncResult* result, gpointer self) {
        GError* error = nullptr;
        char* report = nullptr;
        g_subprocess_communicate_utf8_finish(G_SUBPROCESS(process), result, &report, nullptr, &error);
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            g_error_free(error);
            g_free(report);
            return;
        }
        g_clear_error(&error);
        auto* me = static_cast<EngineBlocking*>(self);
        // The pipe is closed once the helper has ended; its status is known.
        g_subprocess_wait(G_SUBPROCESS(process), nullptr, nullptr);
        const bool done = g_subprocess_get_if_exited(G_SUBPROCESS(process)) &&
                          g_subprocess_get_exit_status(G_SUBPROCESS(process)) == 0;
        me->compiler_.reset();
        if (report && *report) std::fprintf(stderr, "tallpine: filter lists compiled:\n%s", report);
        g_free(report);
        if (!done) {
            std::fprintf(stderr, "tallpine: the filter lists could not be compiled; pages are not blocked\n");
            me->setState(BlockingState::Off);
            return;
        }
        if (me->again_) return me->checkLists();
        me->loadCompiled();
    }

    // ---- The first page ----

    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        auto* me = static_cast<EngineBlocking*>(self);
        if (event != WEBKIT_LOAD_FINISHED || me->firstPageLoaded_) return;
        me->firstPageLoaded_ = true;
        if (std::exchange(me->waitingForFirstPage_, false)) me->checkLists();
        if (std::exchange(me->compileAfterFirstPage_, false)) me->compileWhenDue();
    }

    // The first navigation of a page from the command line waits until the
    // compiled list is in place (or known to be missing).
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self) {
        auto* me = static_cast<EngineBlocking*>(self);
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION || !me->holdFirstNavigation_ || me->held_)
            return FALSE;
        me->held_.reset(WEBKIT_POLICY_DECISION(g_object_ref(decision)));
        return TRUE;
    }

    void releaseNavigation() {
        holdFirstNavigation_ = false;
        if (held_) webkit_policy_decision_use(held_.get());
        held_.reset();
    }

    // ---- The page's context menu ----

    void attach(WebView& view) override {
        auto* other = static_cast<WebKitWebView*>(view.Application());
        if (other && other != view_)
            handlers_.push_back(connectSignal(other, "context-menu", G_CALLBACK(onContextMenu), this));
    }

    static gboolean onContextMenu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                  gpointer self) {
        auto* me = static_cast<EngineBlocking*>(self);
        const char* uri = webkit_web_view_get_uri(view);
        me->menuHost_ = uri ? blockingHost(uri) : std::string();
        if (me->menuHost_.empty() || me->listsMissing_) return FALSE;
        webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
        const std::string label = blockingMenuLabel(me->menuHost_, me->isAllowed(me->menuHost_));
        webkit_context_menu_append(
            menu, webkit_context_menu_item_new_from_gaction(G_ACTION(me->action_.get()), label.c_str(), nullptr));
        return FALSE;
    }

    static void onToggle(GSimpleAction*, GVariant*, gpointer self) {
        auto* me = static_cast<EngineBlocking*>(self);
        me->setAllowed(me->menuHost_, !me->isAllowed(me->menuHost_));
    }

    SettingsStore& settings_;
    ContentBlockingSetup setup_;
    std::function<void(const std::string&)> notice_;
    std::function<void(BlockingState)> stateHandler_;
    GObjectPtr<GCancellable> cancel_;
    WebKitWebView* view_ = nullptr;
    WebKitUserContentManager* manager_ = nullptr;
    GObjectPtr<WebKitUserContentFilterStore> store_;
    GObjectPtr<GSimpleAction> action_;
    GObjectPtr<GSubprocess> compiler_;     // the helper, while it compiles
    GObjectPtr<WebKitPolicyDecision> held_;  // the first navigation, held
    std::vector<SignalHandler> handlers_;
    BlockingState state_ = BlockingState::Starting;
    std::string identifier_;         // the compiled list for the lists and hosts as they are
    std::string appliedIdentifier_;  // the one in the content manager
    bool compiledOnce_ = false;
    guint delayedCompile_ = 0;  // the first compile of this start, waiting its turn
    std::string menuHost_;     // the host of the page the menu was opened on
    std::string reloadHost_;   // a host whose choice changed, to show again
    bool checking_ = false;
    bool again_ = false;  // the choices changed while checking or compiling
    bool listsMissing_ = false;
    bool noticeGiven_ = false;
    bool waitingForFirstPage_ = false;
    bool compileAfterFirstPage_ = false;
    bool firstPageLoaded_ = false;
    bool holdFirstNavigation_ = false;
};

}  // namespace

ContentBlockingSetup systemContentBlocking() {
    ContentBlockingSetup setup;
    for (const char* list : {"easylist/easylist.txt", "easylist/easyprivacy.txt",
                             "urlhaus-filter/urlhaus-filter-online.txt"})
        setup.lists.push_back(std::string(kListFolder) + list);
    GCharPtr folder(g_build_filename(g_get_user_cache_dir(), "tallpine", "content-rules", nullptr));
    setup.storeFolder = folder.get();
    // Beside the program's module: in the build tree beside the executable,
    // once installed in the module's folder.
    const std::string here = executableFolder();
    setup.compiler = here + "/tallpine-content-rules";
    setup.firstCompileDelayMs = 30 * 1000;
    if (!g_file_test(setup.compiler.c_str(), G_FILE_TEST_IS_EXECUTABLE))
        setup.compiler = here + "/" TALLPINE_MODULE_DIR_FROM_BINARY "/tallpine-content-rules";
    return setup;
}

std::string missingListsNotice(const std::string& missingFile) {
    return "Ads and trackers are not blocked on this computer, because the filter lists are missing (" +
           missingFile + " cannot be read).\n\nInstalling the package webext-ublock-origin-chromium brings them.";
}

std::unique_ptr<ContentBlocking> startContentBlocking(WebView& view, SettingsStore& settings,
                                                     ContentBlockingSetup setup, bool firstPageIsHome,
                                                     std::function<void(const std::string&)> notice) {
    return std::make_unique<EngineBlocking>(view, settings, std::move(setup), firstPageIsHome, std::move(notice));
}

}  // namespace tallpine
