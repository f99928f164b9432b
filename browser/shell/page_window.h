// A window a page opened (window.open, a link with target="_blank", "Open
// Link in New Window", a middle click on a link): the page alone, under the
// caption "Tallpine - " and its title, with its address shown above it,
// read-only. It gets what the main window's page gets: the engine's view
// related to its opener's (so window.opener and postMessage work both
// ways), the same keys, find bar, zoom and print, the same dialogs and
// failed-load pages, cookies and sandbox. It closes when its page calls
// window.close() or the user closes it; the main window owns it, and
// closing the main window closes it too.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <vector>

#include "browser/commands/find_bar.h"
#include "platform/web_view.h"

namespace tallpine {

class PageWindow : public Gtk::Window, private WebViewEvents, private PageWindowRequests {
    // First, so that the controls that use the view (the find bar) go
    // before it.
    std::unique_ptr<WebView> web_;

public:
    // What the window needs of its owner: somewhere to put the windows its
    // own pages open, a way to say it has closed (the owner then drops it,
    // from the main loop), and the program's end (Ctrl+Q).
    struct Owner {
        std::function<void(std::unique_ptr<WebView>& view)> openPageWindow;
        std::function<void(PageWindow* closed)> closed;
        std::function<void()> exitProgram;
    };

    PageWindow(std::unique_ptr<WebView> view, Owner owner, Gtk::Window* mainWindow);
    ~PageWindow() override;

    WebView& web() { return *web_; }
    bool fullScreen() const { return fullScreen_; }

    // ---- Controls ----
    Gtk::Box root{Gtk::ORIENTATION_VERTICAL};
    Gtk::Entry address;  // the page's address, read-only
    FindBar findBar;

    // The largest and smallest page area a page may ask for, as other
    // browsers keep a pop-up on the screen and big enough to use.
    static constexpr int kSmallest = 100;
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 600;

private:
    // Page events.
    void WebBrowser1_StatusTextChange(const std::string& text) override;
    void WebBrowser1_CommandStateChange(int command, bool enabled) override;
    void WebBrowser1_DownloadBegin() override {}
    void WebBrowser1_DownloadComplete() override;
    void WebBrowser1_NavigateComplete2(const std::string& address) override;
    void WebBrowser1_DocumentComplete(const std::string& address) override;
    // The page's requests.
    void openPageWindow(std::unique_ptr<WebView>& view) override;
    void showPageWindow(const PageWindowFeatures& features) override;
    void pageTitleChanged() override;
    void closePageWindow() override;
    bool pageFullScreen(bool full) override;

    void syncPage();
    void closeWindow();
    void runShortcut(const struct Shortcut& row);

    Owner owner_;
    bool shown_ = false;
    bool closing_ = false;
    bool fullScreen_ = false;
};

// The windows the pages of one main window opened, oldest first, each kept
// until it closes. Its own pages' windows join the same list.
class PageWindows {
public:
    // `viewMade` sees each new view first (Services::pageViewMade).
    PageWindows(Gtk::Window& mainWindow, std::function<void()> exitProgram,
                std::function<void(WebView& view)> viewMade = {});
    ~PageWindows();

    // Hosts a page's new view in a window of its own (it shows when the
    // page is ready); `view` is taken.
    void open(std::unique_ptr<WebView>& view);
    // Closes every window at once (the main window is closing).
    void clear();
    bool empty() const { return windows_.empty(); }
    std::size_t size() const { return windows_.size(); }
    PageWindow& operator[](std::size_t i) { return *windows_.at(i); }

private:
    void drop(PageWindow* window);

    Gtk::Window& mainWindow_;
    std::function<void()> exitProgram_;
    std::function<void(WebView& view)> viewMade_;
    std::vector<std::unique_ptr<PageWindow>> windows_;
    bool closing_ = false;
    sigc::connection dropping_;
    std::vector<PageWindow*> closed_;
};

}  // namespace tallpine
