// WebKit's signals turned into the browser's page events:
//   load started    -> DownloadBegin
//   load committed  -> NavigateComplete2
//   load finished   -> DocumentComplete, then DownloadComplete (also after a
//                      failed load: WebKit finishes every load it starts),
//                      once the page's title is known (see finishLoad)
//   link under the pointer -> StatusTextChange (empty text when it leaves)
//   history or current address changed -> CommandStateChange
#include "platform/webkit_web_view.h"

#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <string>

#include "platform/favorites_scheme.h"
#include "platform/gobject_ptr.h"
#include "platform/module1.h"
#include "platform/webkit_page_commands.h"

namespace tallpine {

namespace {

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// An address typed without a scheme is completed the way desktop browsers
// do: an absolute path opens the local file, anything else is taken as a
// web address. Text with a scheme goes to the engine as it is.
std::string engineAddress(const std::string& address) {
    if (address.empty()) return "about:blank";
    const auto colon = address.find(':');
    if (colon != std::string::npos && colon > 0) {
        bool schemeChars = true;
        for (std::size_t i = 0; i < colon; ++i) {
            const char c = address[i];
            if (!(g_ascii_isalnum(c) || c == '+' || c == '-' || c == '.')) schemeChars = false;
        }
        // "host:port/..." has digits after the colon; a scheme does not.
        const bool portFollows = colon + 1 < address.size() && g_ascii_isdigit(address[colon + 1]);
        if (schemeChars && g_ascii_isalpha(address[0]) && !portFollows) return address;
    }
    if (address.front() == '/') {
        GCharPtr uri(g_filename_to_uri(address.c_str(), nullptr, nullptr));
        if (uri) return uri.get();
    }
    return "http://" + address;
}

class WebKitView final : public WebView {
public:
    explicit WebKitView(std::unique_ptr<PageCommandDialogs> pageDialogs) {
        registerFavoritesScheme(webkit_web_context_get_default());
        view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
        g_object_ref_sink(view_);
        // A script run on the empty view starts its page process now, while
        // the windows are built, instead of at the first page. It loads
        // nothing and leaves no history.
        webkit_web_view_evaluate_javascript(view_, "0", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
        pageCommands_ = std::make_unique<PageCommands>(view_, std::move(pageDialogs));
        widget_ = Glib::wrap(GTK_WIDGET(view_));
        connect("load-changed", G_CALLBACK(onLoadChanged));
        connect("mouse-target-changed", G_CALLBACK(onMouseTarget));
        connect("notify::uri", G_CALLBACK(onUriChanged));
        connect("notify::title", G_CALLBACK(onTitleChanged));
        connect("create", G_CALLBACK(onCreate));
        GObject* history = G_OBJECT(webkit_web_view_get_back_forward_list(view_));
        handlers_.emplace_back(history, g_signal_connect(history, "changed", G_CALLBACK(onHistoryChanged), this));
    }

    ~WebKitView() override {
        pageCommands_.reset();
        events_ = nullptr;
        cancelTitleWait();
        handlers_.clear();
        if (GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(view_)))
            gtk_container_remove(GTK_CONTAINER(parent), GTK_WIDGET(view_));
        gtk_widget_destroy(GTK_WIDGET(view_));
        g_object_unref(view_);
    }

    void Navigate(const std::string& address) override {
        webkit_web_view_load_uri(view_, engineAddress(address).c_str());
    }

    // Opens the folder a shell item identifier list names, as a page of our
    // own; a list that names no folder opens nothing.
    void Navigate2(const std::vector<std::uint8_t>& itemList) override {
        const auto path = pathFromItemList(itemList.data(), itemList.size());
        if (path) webkit_web_view_load_uri(view_, favoritesFolderUri(*path).c_str());
    }

    bool GoBack() override {
        if (!webkit_web_view_can_go_back(view_)) return false;
        webkit_web_view_go_back(view_);
        return true;
    }
    bool GoForward() override {
        if (!webkit_web_view_can_go_forward(view_)) return false;
        webkit_web_view_go_forward(view_);
        return true;
    }
    void Stop() override { webkit_web_view_stop_loading(view_); }
    void Refresh() override { webkit_web_view_reload(view_); }
    // Save as, print and print preview; the engine's own dialogs (the
    // option is always the default).
    bool ExecWB(int command, int) override { return pageCommands_->execute(command); }

    std::string LocationURL() const override { return text(webkit_web_view_get_uri(view_)); }
    std::string LocationName() const override { return text(webkit_web_view_get_title(view_)); }
    void* Application() override { return view_; }

    double ZoomLevel() const override { return webkit_web_view_get_zoom_level(view_); }
    void SetZoomLevel(double level) override { webkit_web_view_set_zoom_level(view_, level); }

    void SetFocus() override { gtk_widget_grab_focus(GTK_WIDGET(view_)); }
    void SetVisible(bool visible) override { gtk_widget_set_visible(GTK_WIDGET(view_), visible); }
    Gtk::Widget& widget() override { return *widget_; }
    void setEvents(WebViewEvents* events) override { events_ = events; }

private:
    void connect(const char* signal, GCallback callback) {
        handlers_.emplace_back(view_, g_signal_connect(view_, signal, callback, this));
    }

    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (!me->events_) return;
        const std::string uri = text(webkit_web_view_get_uri(view));
       
        switch (event) {
            case WEBKIT_LOAD_STARTED:
                // A load still waiting for its title ends before the next begins.
                if (me->finishPending_) me->finishLoad();
                if (me->events_) me->events_->WebBrowser1_DownloadBegin();
                break;
            case WEBKIT_LOAD_COMMITTED:
                me->events_->WebBrowser1_NavigateComplete2(uri);
                break;
            case WEBKIT_LOAD_FINISHED:
                me->finishPending_ = true;
                if (!text(webkit_web_view_get_title(view)).empty()) {
                    me->finishLoad();
                } else {
                    // The engine often reports a page's title a moment after
                    // the load has finished; the window reads the title at
                    // DocumentComplete for its caption, so that waits for it.
                    // A page without a title gets none: a short grace ends
                    // the wait.
                    me->titleWait_ = g_timeout_add(kTitleGraceMs, onTitleWaitOver, me);
                }
                break;
            case WEBKIT_LOAD_REDIRECTED:
                break;
        }
    }

    void finishLoad() {
        cancelTitleWait();
        finishPending_ = false;
        if (events_) events_->WebBrowser1_DocumentComplete(text(webkit_web_view_get_uri(view_)));
        if (events_) events_->WebBrowser1_DownloadComplete();
    }

    void cancelTitleWait() {
        if (titleWait_) g_source_remove(titleWait_);
        titleWait_ = 0;
    }

    static gboolean onTitleWaitOver(gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        me->titleWait_ = 0;  // this source ends by returning G_SOURCE_REMOVE
        me->finishLoad();
        return G_SOURCE_REMOVE;
    }

    static void onTitleChanged(GObject*, GParamSpec*, gpointer self) {
        auto* me = static_cast<WebKitView*>(self);
        if (me->finishPending_ && !text(webkit_web_view_get_title(me->view_)).empty()) me->finishLoad();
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

    // A page asking for a new window (target="_blank", window.open) gets the
    // same view: the browser has one window and one page.
    static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer) {
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        if (uri && *uri) webkit_web_view_load_uri(view, uri);
        return nullptr;
    }

    static constexpr guint kTitleGraceMs = 250;

    WebKitWebView* view_ = nullptr;
    bool finishPending_ = false;  // the load has finished; its events wait for the title
    guint titleWait_ = 0;
    Gtk::Widget* widget_ = nullptr;
    WebViewEvents* events_ = nullptr;
    std::string statusText_;
    std::vector<SignalHandler> handlers_;
    std::unique_ptr<PageCommands> pageCommands_;
};

}  // namespace

std::unique_ptr<WebView> createWebKitWebView(std::unique_ptr<PageCommandDialogs> pageDialogs) {
    return std::make_unique<WebKitView>(std::move(pageDialogs));
}

}  // namespace tallpine
