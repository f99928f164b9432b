// The embedded web view as the browser uses it: the operations the window
// calls and the page events it handles. One implementation wraps WebKit
// (webkit_web_view.cpp); tests use a fake that records every call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/product_pages.h"

namespace Gtk {
class Widget;
}

namespace tallpine {

// A page the program carries, to show in place of a page of the product
// site that did not answer.
struct PageCopy {
    std::string title;
    std::string html;
};
using ProductPageCopies = std::function<PageCopy(ProductPage page)>;

// Page events, under the engine's own names. Handlers read LocationURL and
// LocationName of the top-level page themselves; the frame is not passed.
class WebViewEvents {
public:
    virtual ~WebViewEvents() = default;
    virtual void WebBrowser1_StatusTextChange(const std::string& text) = 0;
    virtual void WebBrowser1_CommandStateChange(int command, bool enabled) = 0;
    virtual void WebBrowser1_DownloadBegin() = 0;
    virtual void WebBrowser1_DownloadComplete() = 0;
    virtual void WebBrowser1_NavigateComplete2(const std::string& address) = 0;
    virtual void WebBrowser1_DocumentComplete(const std::string& address) = 0;
};

// Command numbers of ExecWB, the option being 0 (default behaviour: the
// engine shows its own dialog where the command has one).
enum ExecWBCommand : int {
    OLECMDID_SAVEAS = 4,
    OLECMDID_PRINT = 6,
    OLECMDID_PRINTPREVIEW = 7,
};
inline constexpr int OLECMDEXECOPT_DODEFAULT = 0;

// Find in page: the engine counts the matches up to this many; a page with
// more is reported as kFindMatchLimit + 1.
inline constexpr unsigned kFindMatchLimit = 1000;

// CommandStateChange's command argument: which history direction changed.
enum CommandStateKind : int {
    CSC_UPDATECOMMANDS = -1,
    CSC_NAVIGATEFORWARD = 1,
    CSC_NAVIGATEBACK = 2,
};

// Where and how large a page asked its new window to be (window.open's
// "left", "top", "width" and "height"), in pixels; what it did not say is
// left out. The size is the page area's.
struct PageWindowFeatures {
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
};

class WebView;

// What a page asks of the window it is shown in, beyond its page events.
// Every handler has a default that refuses or ignores the request, so a
// window takes only what it can do.
class PageWindowRequests {
public:
    virtual ~PageWindowRequests() = default;
    // The page opened a window (window.open on a click, a link with
    // target="_blank", "Open Link in New Window", a middle click on a link).
    // `view` is the engine's view of it, related to this one, not shown yet:
    // whoever takes it (moving it out of `view`) hosts it in a window of its
    // own and shows that window at showPageWindow. Left where it is (the
    // default), the page gets no window: window.open returns null.
    virtual void openPageWindow(std::unique_ptr<WebView>& view) { (void)view; }
    // The view of a page's window has its first page under way: show its
    // window now, sized as the page asked.
    virtual void showPageWindow(const PageWindowFeatures& features) { (void)features; }
    // The page's title changed, at its load or later (a script's).
    virtual void pageTitleChanged() {}
    // The page asked to close its window (window.close()).
    virtual void closePageWindow() {}
    // The page wants to fill the screen (a video's full-screen button,
    // requestFullscreen), or leaves full screen again. Returns whether the
    // window went (or came back); false refuses.
    virtual bool pageFullScreen(bool full) {
        (void)full;
        return false;
    }
};

class WebView {
public:
    virtual ~WebView() = default;

    // Starts loading the address. Text with a scheme goes to the engine as
    // given; text without one is completed first by completeAddress
    // (platform/core/address_completion.h): the empty text is about:blank,
    // an absolute path the local file's file:// address, anything else a
    // web address ("http://" in front). Nothing is trimmed or checked.
    virtual void Navigate(const std::string& address) = 0;
    // Opens a shell folder given its item identifier list.
    virtual void Navigate2(const std::vector<std::uint8_t>& itemList) = 0;
    // Both return false, changing nothing, when there is no page in that
    // direction; the toolbar reports that to the user.
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;
    // Save as, print, print preview. Returns false when the engine refuses
    // the command (nothing loaded, for example).
    virtual bool ExecWB(int command, int option) = 0;

    // The current top-level page, read at the moment of the call; the empty
    // text when there is none.
    virtual std::string LocationURL() const = 0;
    virtual std::string LocationName() const = 0;
    // The engine's own object (the WebKitWebView), handed to the toolbar
    // extension at load.
    virtual void* Application() = 0;

    // The page's zoom, as a factor of its normal size (1.0).
    virtual double ZoomLevel() const = 0;
    virtual void SetZoomLevel(double level) = 0;

    // Find in page, ignoring case and wrapping round the end of the page.
    // Find starts a search for the text (replacing any other) and selects
    // its first match in that direction; FindNext and FindPrevious move to
    // the next and previous match of that search. FindFinish ends the search
    // and takes the highlight off the page. Each Find reports its result to
    // the find handler: the number of matches, 0 when there is none.
    virtual void Find(const std::string& text, bool forward) = 0;
    virtual void FindNext() = 0;
    virtual void FindPrevious() = 0;
    virtual void FindFinish() = 0;
    // Where the results of Find go; an empty function stops them.
    virtual void setFindHandler(std::function<void(unsigned matches)> handler) = 0;

    virtual void SetFocus() = 0;
    virtual void SetVisible(bool visible) = 0;
    // The widget hosted in the window; the window sizes it.
    virtual Gtk::Widget& widget() = 0;

    // Where page events go; nullptr stops them.
    virtual void setEvents(WebViewEvents* events) = 0;

    // The copies of the product site's pages (product_pages.h): a load of
    // one of them that no server answers shows its copy, under the page's
    // own address, instead of the failed-load page. Without copies every
    // failed load gets the failed-load page.
    virtual void setProductPageCopies(ProductPageCopies copies) = 0;

    // Where the page's requests for windows and full screen go; nullptr (as
    // at the start) refuses them all.
    virtual void setWindowRequests(PageWindowRequests* requests) = 0;
};

}  // namespace tallpine
