// WebKit's signals turned into the browser's page events:
//   load started    -> DownloadBegin
//   load committed  -> NavigateComplete2
//   load finished   -> DocumentComplete, then DownloadComplete, once the
//                      page's title is known (see finishLoad)
//   load failed     -> our failed-load page under the failed address; the
//                      engine's "finished" for the failed load (which
//                      names the previous page) raises nothing, and our
//                      page's own start raises no second DownloadBegin:
//                      to the window it is one load that ends on our page
//   link under the pointer -> StatusTextChange (empty text when it leaves)
//   history or current address changed -> CommandStateChange
// Pages that cannot be shown get a page of our own in their place, under
// their address (error_pages.h): the web process ended (crashed, killed,
// out of memory), the site's certificate is not trusted, or the page could
// not be loaded (no such host, refused, no answer in time, an error answer
// with nothing to show). Files a page
// starts downloading go only where the user says (webkit_downloads.cpp);
// save, print and print preview are webkit_page_commands.cpp's, find in
// page webkit_find.cpp's; what a page asks permission for is asked of the
// user (webkit_permissions.cpp). What a page asks (alert, confirm, prompt,
// "leave this page?", a site's sign-in) and whether to wait for a page that
// no longer responds are dialogs of the program's own over the window
// (webkit_page_questions.cpp); leaving a page that cannot be left by a load
// alone (its dialogs turned off by the user, or not responding) ends its
// process first. The file chooser of an upload field is the engine's, over
// the window.
#include "platform/webkit_web_view.h"

#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/core/address_completion.h"
#include "platform/core/product.h"
#include "platform/core/refused_ports.h"
#include "platform/core/scoped_flag.h"
#include "platform/core/startup_trace.h"
#include "platform/engine_start.h"
#include "platform/error_pages.h"
#include "platform/favorites_scheme.h"
#include "platform/gobject_ptr.h"
#include "platform/core/module1.h"
#include "platform/core/new_windows.h"
#include "platform/webkit_downloads.h"
#include "platform/webkit_find.h"
#include "platform/webkit_page_commands.h"
#include "platform/webkit_page_questions.h"
#include "platform/webkit_permissions.h"

namespace tallpine {

namespace {

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

PageEnd pageEnd(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
        case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
            return PageEnd::OutOfMemory;
        case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
            return PageEnd::EndedByProgram;
        case WEBKIT_WEB_PROCESS_CRASHED:
            break;
    }
    return PageEnd::Crashed;
}

// How long a load may go without an answer before it is stopped and shown
// as timed out. The engine itself never gives up on a server that accepts
// the connection and then says nothing. A minute is what common web servers
// and gateways give the servers behind them (nginx's proxy_read_timeout,
// Apache's Timeout), so a site that has not begun to answer by then is not
// going to, while a slow site on a slow link still gets through.
// TALLPINE_LOAD_TIMEOUT_MS sets another limit (tests use a short one).
constexpr guint kDefaultLoadTimeoutMs = 60 * 1000;

guint loadTimeoutMs() {
    const char* text = g_getenv("TALLPINE_LOAD_TIMEOUT_MS");
    if (!text || !*text) return kDefaultLoadTimeoutMs;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (*end || value == 0 || value > G_MAXUINT) return kDefaultLoadTimeoutMs;
    return static_cast<guint>(value);
}

// The failures that are no fault: the user stopped the load or went
// elsewhere, or the answer became a download.
bool isNoFault(const GError* error) {
    return !error || g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
           g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
           g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD);
}

class WebKitView final : public WebView {
public:
    WebKitView(StartedEngine engine, std::unique_ptr<PageCommandDialogs> pageDialogs, Downloads* downloads,
               std::unique_ptr<PermissionDialogs> permissionDialogs,
               std::unique_ptr<PageQuestionDialogs> questionDialogs)
        : WebKitView(reinterpret_cast<WebKitWebView*>(engine.view), std::move(pageDialogs), downloads,
                     std::move(permissionDialogs), std::move(questionDialogs)) {
        if (engine.favoritesPages) *engine.favoritesPages = &serveFavoritesPage;
        afterFirstPage_ = engine.afterFirstPage;
    }

    // The view of a window a page opened: the engine's view related to the
    // opener's, sharing its settings, its cookies and its processes. Its
    // pages get the same dialogs, downloads and failed-load pages as the
    // opener's.
    WebKitView(WebKitWebView* view, Downloads* downloads)
        : WebKitView(view, nullptr, downloads, nullptr, nullptr) {}

    WebKitView(WebKitWebView* view, std::unique_ptr<PageCommandDialogs> pageDialogs, Downloads* downloads,
               std::unique_ptr<PermissionDialogs> permissionDialogs,
               std::unique_ptr<PageQuestionDialogs> questionDialogs) {
        view_ = view;
        downloadsTarget_ = downloads;
        pageCommands_ = std::make_unique<PageCommands>(view_, std::move(pageDialogs));
        downloads_ = std::make_unique<WebKitDownloads>(view_, downloads, [this](int status) { errorStatus_ = status; });
        permissions_ = std::make_unique<WebKitPermissions>(view_, std::move(permissionDialogs));
        find_ = std::make_unique<WebKitFind>(view_);
        questions_ = std::make_unique<WebKitPageQuestions>(
            view_, std::move(questionDialogs),
            WebKitPageQuestions::Actions{
                .stopPage = [this] { webkit_web_view_terminate_web_process(view_); },
                // The window reads the address again, and gets the page's own.
                .stayedOnPage =
                    [this] {
                        if (events_) events_->WebBrowser1_CommandStateChange(CSC_UPDATECOMMANDS, true);
                    },
            });
        // A certificate that cannot be trusted stops the load; the view then
        // shows why (onTlsErrors) instead of the page.
        webkit_website_data_manager_set_tls_errors_policy(webkit_web_view_get_website_data_manager(view_),
                                                          WEBKIT_TLS_ERRORS_POLICY_FAIL);
        widget_ = Glib::wrap(GTK_WIDGET(view_));
        connect("load-changed", G_CALLBACK(onLoadChanged));
        connect("mouse-target-changed", G_CALLBACK(onMouseTarget));
        connect("notify::uri", G_CALLBACK(onUriChanged));
        connect("notify::title", G_CALLBACK(onTitleChanged));
        connect("create", G_CALLBACK(onCreate));
        connect("ready-to-show", G_CALLBACK(onReadyToShow));
        connect("close", G_CALLBACK(onClose));
        connect("decide-policy", G_CALLBACK(onDecidePolicy));
        connect("enter-fullscreen", G_CALLBACK(onEnterFullScreen));
        connect("leave-fullscreen", G_CALLBACK(onLeaveFullScreen));
        connect("web-process-terminated", G_CALLBACK(onWebProcessTerminated));
        connect("load-failed-with-tls-errors", G_CALLBACK(onTlsErrors));
        connect("load-failed", G_CALLBACK(onLoadFailed));
        GObject* history = G_OBJECT(webkit_web_view_get_back_forward_list(view_));
        handlers_.push_back(connectSignal(history, "changed", G_CALLBACK(onHistoryChanged), this));
    }

    ~WebKitView() override {
        requests_ = nullptr;
        pageCommands_.reset();
        find_.reset();
        events_ = nullptr;
        cancelTitleWait();
        cancelLoadTimer();
        handlers_.clear();
        stoppedPage_.cancel();
        downloads_.reset();
        permissions_.reset();
        questions_.reset();
        if (GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(view_)))
            gtk_container_remove(GTK_CONTAINER(parent), GTK_WIDGET(view_));
        gtk_widget_destroy(GTK_WIDGET(view_));
        g_object_unref(view_);
    }

    void Navigate(const std::string& address) override {
        leavePage();
        webkit_web_view_load_uri(view_, completeAddress(address).c_str());
    }

    // Opens the folder a shell item identifier list names, as a page of our
    // own; a list that names no folder opens nothing.
    void Navigate2(const std::vector<std::uint8_t>& itemList) override {
        const auto path = pathFromItemList(itemList.data(), itemList.size());
        if (!path) return;
        leavePage();
        webkit_web_view_load_uri(view_, favoritesFolderUri(*path).c_str());
    }

    bool GoBack() override {
        if (!webkit_web_view_can_go_back(view_)) return false;
        leavePage();
        webkit_web_view_go_back(view_);
        return true;
    }
    bool GoForward() override {
        if (!webkit_web_view_can_go_forward(view_)) return false;
        leavePage();
        webkit_web_view_go_forward(view_);
        return true;
    }
    void Stop() override { webkit_web_view_stop_loading(view_); }
    // In place of a page that could not be shown, the page shown is our own
    // under the page's address: Refresh asks for the page itself again.
    void Refresh() override {
        leavePage();
        if (showingErrorPage_ && !pageUri_.empty())
            webkit_web_view_load_uri(view_, pageUri_.c_str());
        else
            webkit_web_view_reload(view_);
    }
    // Save as, print and print preview; the engine's own dialogs (the
    // option is always the default).
    bool ExecWB(int command, int) override { return pageCommands_->execute(command); }

    // After the user chose to stay on a page that asked before being left,
    // the engine still gives the abandoned address as the view's; the page
    // shown is the one last committed.
    std::string LocationURL() const override {
        if (questions_->stayedOnPage()) return questions_->pageAddress();
        return text(webkit_web_view_get_uri(view_));
    }
    // On a page of our own the engine does not always report the title
    // again when the same page replaces itself (a failed load retried); the
    // page's title is known, so once it has loaded it is given until the
    // engine's comes. (Not before: the window must not take the page for
    // done at its commit.)
    std::string LocationName() const override {
        std::string title = text(webkit_web_view_get_title(view_));
        if (title.empty() && errorPageLoaded_) title = errorPageTitle_;
        return title;
    }
    void* Application() override { return view_; }

    double ZoomLevel() const override { return webkit_web_view_get_zoom_level(view_); }
    void SetZoomLevel(double level) override { webkit_web_view_set_zoom_level(view_, level); }

    void Find(const std::string& text, bool forward) override { find_->find(text, forward); }
    void FindNext() override { find_->next(); }
    void FindPrevious() override { find_->previous(); }
    void FindFinish() override { find_->finish(); }
    void setFindHandler(std::function<void(unsigned matches)> handler) override {
        find_->setHandler(std::move(handler));
    }

    void SetFocus() override { gtk_widget_grab_focus(GTK_WIDGET(view_)); }
    void SetVisible(bool visible) override { gtk_widget_set_visible(GTK_WIDGET(view_), visible); }
    Gtk::Widget& widget() override { return *widget_; }
    void setEvents(WebViewEvents* events) override { events_ = events; }
    void setProductPageCopies(ProductPageCopies copies) override { productPageCopies_ = std::move(copies); }
    void setWindowRequests(PageWindowRequests* requests) override { requests_ = requests; }

private:
    void connect(const char* signal, GCallback callback) {
        handlers_.push_back(connectSignal(view_, signal, callback, this));
    }

    // Before a load the user asked for. A page whose dialogs the user turned
    // off may be asking in a loop, and one that does not respond is stuck in
    // its script: the engine would never get to the load, so the page's
    // process ends first (no "stopped working" page for it: the load takes
    // its place at once).
    void leavePage() {
        const bool held = questions_->pageIsHeld();
        questions_->leavingPage();
        if (!held) return;
        // The engine reports the end from inside the call.
        const ScopedFlag ending(endingForLoad_);
        webkit_web_view_terminate_web_process(view_);
    }

    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (event == WEBKIT_LOAD_COMMITTED) {
            me->pageUri_ = text(webkit_web_view_get_uri(view));
            me->showingErrorPage_ = std::exchange(me->loadingErrorPage_, false);
            if (me->showingErrorPage_) me->errorPageTitle_ = me->loadingErrorTitle_;
        }
        // Our own pages need no watch: they are in memory.
        if (event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_REDIRECTED) {
            me->errorStatus_ = 0;
            me->loadingUri_ = text(webkit_web_view_get_uri(view));
            if (me->loadingErrorPage_)
                me->cancelLoadTimer();
            else
                me->startLoadTimer();
        }
        if (event == WEBKIT_LOAD_COMMITTED || event == WEBKIT_LOAD_FINISHED) me->cancelLoadTimer();
        if (me->refusedPortLoad(event)) return;
        // The first page's milestones, for the start-up trace.
        if (!me->firstPageDone_) {
            static constexpr const char* kFirstPage[] = {"first page started", "first page redirected",
                                                         "first page committed", "first page finished"};
            startupMark(kFirstPage[event]);
            me->firstPageDone_ = event == WEBKIT_LOAD_FINISHED;
        }
        // The engine's end of a load our page replaces names the page before
        // it; that page is not what is done.
        if (event == WEBKIT_LOAD_FINISHED && std::exchange(me->failedLoadReplaced_, false)) return;
        me->errorPageLoaded_ = event == WEBKIT_LOAD_FINISHED && me->showingErrorPage_;
        const bool continuesFailedLoad = event == WEBKIT_LOAD_STARTED && std::exchange(me->failedLoadEnding_, false);
        const std::string uri = text(webkit_web_view_get_uri(view));

        switch (event) {
            case WEBKIT_LOAD_STARTED:
                // A load still waiting for its title ends before the next begins.
                if (me->finishPending_) me->finishLoad();
                // Our page for a failed load is the end of that load, which
                // has already raised its DownloadBegin.
                if (continuesFailedLoad) break;
                if (me->events_) me->events_->WebBrowser1_DownloadBegin();
                break;
            case WEBKIT_LOAD_COMMITTED:
                if (me->events_) me->events_->WebBrowser1_NavigateComplete2(uri);
                break;
            case WEBKIT_LOAD_FINISHED:
                me->finishPending_ = true;
                if (!me->LocationName().empty()) {
                    me->finishLoad();
                } else {
                    // The engine often reports a page's title a moment after
                    // the load has finished; the window reads the title at
                    // DocumentComplete for its caption, so that waits for it.
                    // A page without a title gets none: a short grace ends
                    // the wait.
                    me->titleWait_.postAfter(kTitleGraceMs, onTitleWaitOver, me);
                }
                break;
            case WEBKIT_LOAD_REDIRECTED:
                break;
        }
    }

    // The engine refuses an address on a port browsers never connect to
    // without reporting a failure: the load it started for the address
    // commits an empty page (about:blank) instead. That page is no end of
    // the load; once the engine is done with it, our page says why, under
    // the address asked for, as for any other failed load. True for the
    // engine's events that belong to the empty page, which raise nothing.
    bool refusedPortLoad(WebKitLoadEvent event) {
        if (event == WEBKIT_LOAD_COMMITTED && text(webkit_web_view_get_uri(view_)) == "about:blank" &&
            onRefusedPort(loadingUri_)) {
            refusedPort_ = true;
            return true;
        }
        if (event != WEBKIT_LOAD_FINISHED || !std::exchange(refusedPort_, false)) return false;
        const std::string reason =
            failedLoadReason(WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT);
        // Our page's start continues this load, which has raised its
        // DownloadBegin already.
        failedLoadEnding_ = true;
        showErrorPage(failedLoadPageHtml(loadingUri_, reason), loadingUri_, kFailedPageTitle);
        return true;
    }

    void finishLoad() {
        cancelTitleWait();
        finishPending_ = false;

        if (events_) events_->WebBrowser1_DocumentComplete(text(webkit_web_view_get_uri(view_)));
        if (events_) events_->WebBrowser1_DownloadComplete();
        // Once the first page is complete, its title in the caption, the
        // engine gets what was left for then (spell checking's dictionaries
        // take tens of milliseconds). Not at the load's end: the title often
        // comes a moment after it, and would wait behind that work.
        if (afterFirstPage_)
            g_idle_add_full(
                G_PRIORITY_LOW,
                [](gpointer work) {
                    reinterpret_cast<void (*)()>(work)();
                    return G_SOURCE_REMOVE;
                },
                reinterpret_cast<gpointer>(std::exchange(afterFirstPage_, nullptr)), nullptr);
    }

    void cancelTitleWait() {
        titleWait_.cancel();
    }

    static gboolean onTitleWaitOver(gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        me->titleWait_.ran();  // this source ends by returning G_SOURCE_REMOVE
        me->finishLoad();
        return G_SOURCE_REMOVE;
    }

    static void onTitleChanged(GObject*, GParamSpec*, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (!me->firstTitleMarked_ && !me->LocationName().empty()) {
            me->firstTitleMarked_ = true;
            startupMark("first page's title");
        }
        if (me->finishPending_ && !me->LocationName().empty()) me->finishLoad();
        if (me->requests_) me->requests_->pageTitleChanged();
    }

    static void onMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        const std::string link =
            webkit_hit_test_result_context_is_link(hit) ? text(webkit_hit_test_result_get_link_uri(hit)) : "";
        if (link == me->statusText_) return;
        me->statusText_ = link;
        if (me->events_) me->events_->WebBrowser1_StatusTextChange(link);
    }

    static void onUriChanged(GObject*, GParamSpec*, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (me->events_) me->events_->WebBrowser1_CommandStateChange(CSC_UPDATECOMMANDS, true);
    }

    static void onHistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (!me->events_) return;
        me->events_->WebBrowser1_CommandStateChange(CSC_NAVIGATEBACK, webkit_web_view_can_go_back(me->view_));
        if (me->events_)
            me->events_->WebBrowser1_CommandStateChange(CSC_NAVIGATEFORWARD,
                                                        webkit_web_view_can_go_forward(me->view_));
    }

    // A page asking for a new window (window.open, target="_blank", "Open
    // Link in New Window") gets a view related to its own, which the engine
    // then loads as the page asked, under its own rules for what the page
    // may reach: the program never loads a page's address itself. What no
    // page may open (new_windows.h) gets no window at all, and window.open
    // returns null, as it does when nobody takes the new view.
    static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const std::string target = request ? text(webkit_uri_request_get_uri(request)) : "";
        if (!me->requests_ || !pageMayOpenWindow(target, text(webkit_web_view_get_uri(view)))) return nullptr;
        auto* related = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(view));
        WebKitView* opened = me->openWindow(related);
        return opened ? GTK_WIDGET(related) : nullptr;
    }

    // Hands a new view to whoever hosts this view's windows; the new view
    // when it was taken, nullptr (the view gone) when not.
    WebKitView* openWindow(WebKitWebView* related) {
        g_object_ref_sink(related);
        auto opened = std::make_unique<WebKitView>(related, downloadsTarget_);
        WebKitView* raw = opened.get();
        std::unique_ptr<WebView> offered = std::move(opened);
        if (requests_) requests_->openPageWindow(offered);
        return offered ? nullptr : raw;
    }

    // The page is ready to be seen: its window shows, as large as the page
    // asked (window.open's features), at the place it asked for.
    static void onReadyToShow(WebKitWebView* view, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (!me->requests_) return;
        PageWindowFeatures features;
        WebKitWindowProperties* properties = webkit_web_view_get_window_properties(view);
        GdkRectangle geometry{};
        if (properties) webkit_window_properties_get_geometry(properties, &geometry);
        // The engine gives 0 for what the page did not say.
        if (geometry.x > 0) features.left = geometry.x;
        if (geometry.y > 0) features.top = geometry.y;
        if (geometry.width > 0) features.width = geometry.width;
        if (geometry.height > 0) features.height = geometry.height;
        me->requests_->showPageWindow(features);
    }

    // window.close(): the engine allows it only to a window a page opened.
    static void onClose(WebKitWebView*, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (me->requests_) me->requests_->closePageWindow();
    }

    // A middle click on a link opens it in a window of its own, as in every
    // desktop browser; the engine reports it only as an ordinary navigation
    // with the middle button, which would replace the page. The new window
    // has no opener, as for a link with target="_blank".
    static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
            webkit_navigation_action_get_mouse_button(action) != 2)
            return FALSE;
        webkit_policy_decision_ignore(decision);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const std::string target = request ? text(webkit_uri_request_get_uri(request)) : "";
        if (!me->requests_ || target.empty() || !pageMayOpenWindow(target, text(webkit_web_view_get_uri(view))))
            return TRUE;
        auto* related = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(view));
        if (WebKitView* opened = me->openWindow(related)) {
            // The page's own request, its referrer and headers as the engine
            // made them.
            webkit_web_view_load_request(related, request);
            if (opened->requests_) opened->requests_->showPageWindow({});
        }
        return TRUE;
    }

    // The engine puts the window in full screen itself and takes it out
    // again (the page's Escape or exitFullscreen()); the window hides and
    // brings back its bars.
    static gboolean onEnterFullScreen(WebKitWebView*, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (me->requests_) me->requests_->pageFullScreen(true);
        return FALSE;
    }
    static gboolean onLeaveFullScreen(WebKitWebView*, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (me->requests_) me->requests_->pageFullScreen(false);
        return FALSE;
    }

    // The engine starts a new web process for the next load; until then the
    // page area would stay blank or frozen, so it says what happened. This
    // runs from the main loop, not inside the engine's signal.
    static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API && me->endingForLoad_) return;
        me->stoppedReason_ = reason;
        me->stoppedPage_.post(showStoppedPage, me);
    }

    static gboolean showStoppedPage(gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        me->stoppedPage_.ran();
        // The engine forgets the page's address with its process; the last
        // committed one is the page that was shown.
        const std::string address = me->pageUri_.empty() ? "about:blank" : me->pageUri_;
        me->showErrorPage(stoppedPageHtml(address, pageEnd(me->stoppedReason_)), address, kStoppedPageTitle);
        return G_SOURCE_REMOVE;
    }

    // Handled here so the page is never shown: the engine has already
    // stopped the load, and the page area says why instead.
    static gboolean onTlsErrors(WebKitWebView*, const char* failingUri, GTlsCertificate*,
                                GTlsCertificateFlags errors, gpointer self) {
        const std::string address = failingUri && *failingUri ? failingUri : "about:blank";
        static_cast<WebKitView*>(self)->replaceFailedLoad(
            untrustedPageHtml(address, certificateProblems(errors)), address, kUntrustedPageTitle);
        return TRUE;
    }

    // A load that failed before any page came, for whatever reason the
    // engine gives, or because it had no answer in time (the engine reports
    // the load stopped) or its answer was an error with nothing to show
    // (refused by the downloads' policy): our page says why.
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent event, const char* failingUri, GError* error,
                                 gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        me->cancelLoadTimer();
        const bool timedOut = std::exchange(me->timedOut_, false);
        const int status = std::exchange(me->errorStatus_, 0);
        std::string reason;
        std::string details;
        LoadFailure failure = LoadFailure::NoAnswer;
        if (timedOut) {
            reason = failedLoadReason(G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
        } else if (status != 0) {
            reason = errorStatusReason(status);
            failure = LoadFailure::AnswerWithoutPage;
        } else {
            // A page that failed after it began to show keeps what came.
            if (event != WEBKIT_LOAD_STARTED || isNoFault(error)) return FALSE;
            reason = failedLoadReason(error->domain, error->code);
            details = text(error->message);
            failure = loadFailureKind(error->domain, error->code);
        }
        // Some failures come without the address; it is the one the load
        // was started for.
        std::string address = failingUri && *failingUri ? failingUri : me->loadingUri_;
        if (address.empty()) address = "about:blank";
        // The product site's own pages have a copy to show instead.
        if (const auto page = shippedCopyFor(address, failure, product::kHost); page && me->productPageCopies_) {
            const PageCopy copy = me->productPageCopies_(*page);
            me->replaceFailedLoad(copy.html, address, copy.title);
            return TRUE;
        }
        me->replaceFailedLoad(failedLoadPageHtml(address, reason, details), address, kFailedPageTitle);
        return TRUE;
    }

    void startLoadTimer() {
        cancelLoadTimer();
        timedOut_ = false;
        loadTimer_.postAfter(loadTimeoutMs_, onLoadTimedOut, this);
    }

    void cancelLoadTimer() {
        loadTimer_.cancel();
    }

    // Stopping the load makes the engine report it failed (cancelled);
    // onLoadFailed then shows it as timed out.
    static gboolean onLoadTimedOut(gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        me->loadTimer_.ran();  // this source ends by returning G_SOURCE_REMOVE
        me->timedOut_ = true;
        webkit_web_view_stop_loading(me->view_);
        return G_SOURCE_REMOVE;
    }

    // Our page in place of a load that failed; the engine's "finished" for
    // that load follows at once, and raises nothing.
    void replaceFailedLoad(const std::string& html, const std::string& address, std::string_view title) {
        failedLoadReplaced_ = true;
        failedLoadEnding_ = true;
        showErrorPage(html, address, title);
    }

    void showErrorPage(const std::string& html, const std::string& address, std::string_view title) {
        loadingErrorPage_ = true;
        loadingErrorTitle_ = title;
        webkit_web_view_load_alternate_html(view_, html.c_str(), address.c_str(), nullptr);
    }

    static constexpr guint kTitleGraceMs = 250;

    WebKitWebView* view_ = nullptr;
    Downloads* downloadsTarget_ = nullptr;  // where this view's and its windows' downloads go
    PageWindowRequests* requests_ = nullptr;
    bool finishPending_ = false;  // the load has finished; its events wait for the title
    IdleSource titleWait_;
    Gtk::Widget* widget_ = nullptr;
    WebViewEvents* events_ = nullptr;
    std::string statusText_;
    std::vector<SignalHandler> handlers_;
    IdleSource stoppedPage_;
    std::string pageUri_;            // the last page committed, ours included
    bool loadingErrorPage_ = false;  // the next commit is a page of our own
    bool showingErrorPage_ = false;
    std::string loadingErrorTitle_;  // the title of our page on its way
    std::string errorPageTitle_;     // the title of our page shown
    bool errorPageLoaded_ = false;   // our page has finished loading
    bool failedLoadReplaced_ = false;  // the engine's "finished" for it is still to come
    bool failedLoadEnding_ = false;    // our page's start continues the failed load
    guint loadTimeoutMs_ = loadTimeoutMs();
    IdleSource loadTimer_;  // no answer yet to the load under way
    bool timedOut_ = false;
    int errorStatus_ = 0;  // the load's answer was this error status, refused
    bool refusedPort_ = false;  // the engine put an empty page in place of the load's port
    std::string loadingUri_;  // the address the load under way asked for
    ProductPageCopies productPageCopies_;
    WebKitWebProcessTerminationReason stoppedReason_ = WEBKIT_WEB_PROCESS_CRASHED;
    std::unique_ptr<PageCommands> pageCommands_;
    std::unique_ptr<WebKitDownloads> downloads_;
    std::unique_ptr<WebKitPermissions> permissions_;
    std::unique_ptr<WebKitPageQuestions> questions_;
    bool endingForLoad_ = false;  // the page's process is being ended for a load the user asked for
    std::unique_ptr<WebKitFind> find_;
    void (*afterFirstPage_)() = nullptr;
    bool firstPageDone_ = false;
    bool firstTitleMarked_ = false;
};

}  // namespace

std::unique_ptr<WebView> createWebKitWebView(StartedEngine engine, std::unique_ptr<PageCommandDialogs> pageDialogs,
                                             Downloads* downloads,
                                             std::unique_ptr<PermissionDialogs> permissionDialogs,
                                             std::unique_ptr<PageQuestionDialogs> questionDialogs) {
    return std::make_unique<WebKitView>(engine, std::move(pageDialogs), downloads, std::move(permissionDialogs),
                                        std::move(questionDialogs));
}

}  // namespace tallpine
