// Windows that pages open, over the real engine and pages this test serves
// on the loopback interface: what a page may open in a new window (exactly
// what a link on it could reach, never a local file or the program's own
// pages), and that the window it gets works as a window does (its opener,
// its size, closing itself).
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "browser/shell/page_window.h"
#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/engine_pages.h"
#include "tests/support/pointer.h"
#include "tests/support/recording_proxy.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widget_tree.h"

namespace tallpine::testing {
namespace {

// Every page in these tests is built by testPage, so the titles that titleBecomes and
// shownWindowTitled wait for are the ones passed here.
std::string page(std::string_view title, std::string_view body) { return testPage(title, body); }

// The fixture is itself the PageWindowRequests that the view is given, so each window the engine
// asks for comes back to openPageWindow, which counts it and passes it on to `opened`.
class PageWindowsTest : public ::testing::Test, public PageWindowRequests {
protected:
    RecordingProxy server;
    // Members are built in the order they are declared, so the engine view exists before `window`
    // takes its widget, and `window` exists before `opened` binds to it. They are destroyed in
    // reverse order, so `opened` goes before the window it refers to.
    std::unique_ptr<WebView> web = createWebKitWebView(startEngine());
    Gtk::Window window;
    PageWindows opened{window, [] {}};

    // Showing a 500x400 window before any page loads gives the view a real on-screen area, so the
    // clicks at (50, 50) in each test land inside the page.
    PageWindowsTest() {
        window.set_default_size(500, 400);
        window.add(web->widget());
        window.show_all();
        web->setWindowRequests(this);
    }
    // Opened windows are cleared first, while this fixture is still the registered request target.
    // It is then unregistered before the view's widget leaves the window, and a final event pump
    // runs any pending GTK work before the members are destroyed.
    ~PageWindowsTest() override {
        opened.clear();
        web->setWindowRequests(nullptr);
        window.remove();
        window.hide();
        pumpEvents();
    }
    // Counts the requests that reached openPageWindow, so it keeps counting a pop-up that has
    // since closed and left `opened`.
    int windowsOpened = 0;
    void openPageWindow(std::unique_ptr<WebView>& view) override {
        ++windowsOpened;
        opened.open(view);
    }

    // The underlying WebKit view, for direct engine calls such as running script.
    WebKitWebView* view() { return static_cast<WebKitWebView*>(web->Application()); }
    std::string title() { return web->LocationName(); }
    // Pumps events until the page title equals `expected`, and returns false if kEngineDeadline
    // passes first.
    bool titleBecomes(const std::string& expected) {
        return pumpUntil([&] { return title() == expected; }, kEngineDeadline);
    }
    // The path is served before navigating. The wait for the served title is the proof that this
    // page, and not an earlier one, finished loading.
    bool openPage(std::string_view path, std::string_view pageTitle, std::string_view body) {
        server.servePath(path, {.body = page(pageTitle, body)});
        web->Navigate(server.url(path));
        return titleBecomes(std::string(pageTitle));
    }
    void runScript(const std::string& script) {
        // The -1 length means the script is NUL-terminated, and with no callback its result and
        // errors are dropped. Callers see its effect only through the page title.
        webkit_web_view_evaluate_javascript(view(), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    void clickAt(double x, double y, guint button = 1) {
        // Sends a synthetic click to the view's own GDK window, so x and y count from the view's
        // top-left corner. Button 1 is a left click, 2 a middle click and 3 a right click.
        tallpine::testing::clickAt(web->widget().get_window()->gobj(), x, y, button);
    }
    // The window a page opened, shown, once its page's title is `title`.
    PageWindow* shownWindowTitled(const std::string& pageTitle) {
        // Polled each round: the scan stops at the first visible window whose page has the title.
        // The pumpUntil result is ignored because `found` already carries it, and it stays nullptr
        // on timeout.
        PageWindow* found = nullptr;
        (void)pumpUntil(
            [&] {
                for (std::size_t i = 0; i < opened.size() && !found; ++i)
                    if (opened[i].get_visible() && opened[i].web().LocationName() == pageTitle) found = &opened[i];
                return found != nullptr;
            },
            kEngineDeadline);
        return found;
    }
    // A window can sit in `opened` without being visible, so this checks visibility and not size.
    bool shownWindows() {
        for (std::size_t i = 0; i < opened.size(); ++i)
            if (opened[i].get_visible()) return true;
        return false;
    }
};

// ---- What a page may open ----

enum class Way { WindowOpenOnAClick, BlankTargetLink, OpenLinkInNewWindow };

// Besides LOCAL, the target "HTTP" stands for this test server's /popup.html; both are replaced in
// the test body before use.
struct TargetCase {
    const char* name;
    const char* target;       // a JavaScript expression giving the address; LOCAL is the local file's address
    const char* windowTitle;  // the title the new window's page gets; nullptr: no window at all
};

struct OpenCase {
    Way way;
    TargetCase target;
};
// gtest prints a failing parameter through this, by its target name alone.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.target.name; }

class WhatAPageMayOpen : public PageWindowsTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    // Lives in gtest's temp directory and is removed in the destructor, so the file is deleted
    // even when an assertion ends the test early.
    const std::filesystem::path local = std::filesystem::path(::testing::TempDir()) / "tallpine-local-page.html";
    ~WhatAPageMayOpen() override { std::filesystem::remove(local); }
};

TEST_P(WhatAPageMayOpen, OnlyWhatALinkOnItCouldReach) {
    const OpenCase& c = GetParam();
    // A local page that would announce itself, were it ever loaded.
    writeFile(local, page("Local file read", ""));
    const std::string localAddress = "file://" + local.string();
    // `target` is spliced into the page script as a JavaScript expression, so the two keywords
    // become quoted string literals. The other targets are already expressions.
    std::string target = c.target.target;
    if (target == "LOCAL") target = "'" + localAddress + "'";
    if (target == "HTTP") target = "'" + server.url("/popup.html") + "'";
    // Served for every case; only cases that reach it load it.
    server.servePath("/popup.html", {.body = page("Popup page", "")});

    std::string body;
    // Only the window.open way reports back in the page, through its title ("opened a window" or
    // "opened null"). The two link ways get their href set by the script below.
    switch (c.way) {
        case Way::WindowOpenOnAClick:
            body = "<div class='hit' onclick=\"document.title = 'opened ' + (window.open(target) ? 'a window' : "
                   "'null')\">open</div>";
            break;
        case Way::BlankTargetLink: body = "<a id='link' class='hit' target='_blank'>open</a>"; break;
        case Way::OpenLinkInNewWindow: body = "<a id='link' class='hit'>open</a>"; break;
    }
    // Runs at load, before any click. With no #link element (the window.open way) it only defines
    // `target` for the onclick handler to read.
    body += "<script>const target = " + target + ";"
            " const link = document.getElementById('link'); if (link) link.href = target;</script>";
    ASSERT_TRUE(openPage("/opener.html", "Opener", body));
    const std::string opener = web->LocationURL();

    if (c.way == Way::OpenLinkInNewWindow) {
        // A right click brings up the context menu. The wait is for the menu item to appear on
        // screen, and failing it ends the test.
        clickAt(50, 50, 3);
        GtkWidget* item = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (item = menuItemOnScreen("Open Link in New Window")) != nullptr; },
                              kEngineDeadline))
            << "no context menu item";
        chooseMenuItem(item);
    } else {
        clickAt(50, 50);
    }

    // A window is expected: it must be shown with the expected page, and its GTK title is that
    // page's title after the "Tallpine - " prefix.
    if (c.target.windowTitle) {
        PageWindow* popup = shownWindowTitled(c.target.windowTitle);
        ASSERT_NE(popup, nullptr) << opened.size() << " windows; opener title " << title();
        EXPECT_EQ(popup->get_title(), std::string("Tallpine - ") + c.target.windowTitle);
    } else {
        // A refused window.open returns null, which the page reports in its title. A link leaves
        // no such sign, so the test waits for the engine to settle instead.
        if (c.way == Way::WindowOpenOnAClick) {
            EXPECT_TRUE(titleBecomes("opened null")) << "title: " << title();
        } else {
            ASSERT_TRUE(pageCaughtUp(*web));  // a window would have been asked for by now
        }
        EXPECT_FALSE(shownWindows()) << "a window was left";
        EXPECT_TRUE(opened.empty());
    }
    // The opener's page is still shown, and nothing local was read.
    EXPECT_EQ(web->LocationURL(), opener);
    EXPECT_NE(title(), "Local file read");
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_NE(opened[i].web().LocationURL().rfind("file:", 0), 0u) << opened[i].web().LocationURL();
        EXPECT_NE(opened[i].web().LocationName(), "Local file read");
    }
}

// Only HttpPage and SameOriginBlob expect a window; each other target must open none.
const TargetCase kTargets[] = {
    // name, target (a JavaScript expression), the new window's title (nullptr: none)
    {"LocalFile", "LOCAL", nullptr},
    {"FavouritesScheme", "'tallpine-favorites:///'", nullptr},
    {"Data", "'data:text/html,<title>Data page</title>'", nullptr},
    {"HttpPage", "HTTP", "Popup page"},
    {"SameOriginBlob", "URL.createObjectURL(new Blob(['<title>Blob page</title>'], {type: 'text/html'}))",
     "Blob page"},
};

// Each of the 3 ways is paired with each of the 5 targets, giving 15 cases, plus the javascript:
// case for window.open alone: 16 in all.
std::vector<OpenCase> openCases() {
    std::vector<OpenCase> cases;
    for (Way way : {Way::WindowOpenOnAClick, Way::BlankTargetLink, Way::OpenLinkInNewWindow})
        for (const TargetCase& t : kTargets) cases.push_back({way, t});
    // javascript: runs in the new, blank window with the opener's origin.
    cases.push_back({Way::WindowOpenOnAClick, {"JavaScript", "'javascript:void(document.title = \"Script ran\")'",
                                               "Script ran"}});
    return cases;
}

// kWays is indexed by the Way value, so its order must follow the enum. For example,
// BlankTargetLink with HttpPage is named "BlankTargetHttpPage".
std::string openCaseName(const ::testing::TestParamInfo<OpenCase>& info) {
    static constexpr const char* kWays[] = {"WindowOpen", "BlankTarget", "ContextMenu"};
    return std::string(kWays[static_cast<int>(info.param.way)]) + info.param.target.name;
}

INSTANTIATE_TEST_SUITE_P(, WhatAPageMayOpen, ::testing::ValuesIn(openCases()), openCaseName);

// ---- The window a page opens ----

// A sign-in pop-up: the opener hears from it, it closes itself, and the
// opener's page stays as it was.
TEST_F(PageWindowsTest, ASignInPopUpTalksToItsOpenerAndClosesItself) {
    // The sign-in page posts to its opener as soon as it loads, then waits for the opener's reply
    // before closing itself.
    server.servePath("/signin.html",
                     {.body = page("Sign in", "<script>window.opener.postMessage('signed in', '*');"
                                              "window.addEventListener('message', e => {"
                                              " if (e.data === 'thanks') window.close(); });</script>")});
    // The shop opens the pop-up by name with a size. Its listener shows the message in the title
    // and answers the message's source, which is the pop-up.
    ASSERT_TRUE(openPage("/shop.html", "Shop",
                         "<div class='hit' onclick=\"window.popup = window.open('/signin.html', 'signin',"
                         " 'width=420,height=320')\">sign in</div>"
                         "<script>window.addEventListener('message', e => {"
                         " document.title = 'heard ' + e.data; e.source.postMessage('thanks', '*'); });</script>"));
    const std::string shop = web->LocationURL();
    clickAt(50, 50);
    EXPECT_TRUE(titleBecomes("heard signed in")) << "title: " << title();
    // Still 1 after the pop-up has closed, since this counts requests rather than windows held.
    EXPECT_EQ(windowsOpened, 1);
    // The pop-up closed itself at the opener's answer.
    EXPECT_TRUE(pumpUntil([&] { return opened.empty(); }, kEngineDeadline));
    EXPECT_EQ(web->LocationURL(), shop);
}

// The sized page waits 100 ms after load and then puts its inner size in its title, so a title of
// "420x320" shows that the page area matches the features string.
TEST_F(PageWindowsTest, APageAreaAsLargeAsThePageAskedAndItsAddressReadOnly) {
    server.servePath("/sized.html", {.body = page("Sized", "<script>addEventListener('load', () =>"
                                                           " setTimeout(() => document.title ="
                                                           " innerWidth + 'x' + innerHeight, 100))</script>")});
    ASSERT_TRUE(openPage("/opener.html", "Opener",
                         "<div class='hit' onclick=\"window.open('/sized.html', '', 'width=420,height=320')\">"
                         "open</div>"));
    clickAt(50, 50);
    PageWindow* popup = shownWindowTitled("420x320");
    ASSERT_NE(popup, nullptr) << (opened.empty() ? "no window" : opened[0].web().LocationName());
    // The window's address field shows the pop-up's own address and cannot be edited.
    EXPECT_EQ(popup->address.get_text(), server.url("/sized.html"));
    EXPECT_FALSE(popup->address.get_editable());
}

TEST_F(PageWindowsTest, ALinkWithABlankTargetOpensOneWindowWithNoOpener) {
    // The news page's title reports whether it can reach an opener. The test expects "none" for a
    // _blank link.
    server.servePath("/news.html", {.body = page("News", "<script>document.title = 'News, opener ' +"
                                                         " (window.opener === null ? 'none' : 'set')</script>")});
    ASSERT_TRUE(openPage("/opener.html", "Opener", "<a class='hit' href='/news.html' target='_blank'>news</a>"));
    clickAt(50, 50);
    ASSERT_NE(shownWindowTitled("News, opener none"), nullptr);
    // One click on a _blank link yields exactly one window, and the opener keeps its own title.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(title(), "Opener");
}

TEST_F(PageWindowsTest, AMiddleClickOnALinkOpensItInANewWindowAndKeepsThePage) {
    server.servePath("/news.html", {.body = page("News", "")});
    ASSERT_TRUE(openPage("/opener.html", "Opener", "<a class='hit' href='/news.html'>news</a>"));
    const std::string opener = web->LocationURL();
    // Button 2 is a middle click. The page must not follow the link itself.
    clickAt(50, 50, 2);
    ASSERT_NE(shownWindowTitled("News"), nullptr);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(web->LocationURL(), opener);
}

TEST_F(PageWindowsTest, PopUpsWithoutAClickStayBlocked) {
    server.servePath("/popup.html", {.body = page("Popup page", "")});
    // window.open runs from a timer 200 ms after load, with no click before it, so the engine must
    // refuse it and the page sees null.
    ASSERT_TRUE(openPage("/opener.html", "Opener",
                         "<script>setTimeout(() => document.title = 'opened ' +"
                         " (window.open('/popup.html') ? 'a window' : 'null'), 200)</script>"));
    EXPECT_TRUE(titleBecomes("opened null")) << "title: " << title();
    EXPECT_TRUE(opened.empty());
}

TEST_F(PageWindowsTest, ClosingAllWindowsAtOnceLeavesNoneAndThePageWorks) {
    server.servePath("/popup.html", {.body = page("Popup page", "")});
    // One click opens two windows: an unnamed one, and one named 'b'.
    ASSERT_TRUE(openPage("/opener.html", "Opener",
                         "<div class='hit' onclick=\"window.open('/popup.html'); window.open('/popup.html', 'b')\">"
                         "open</div>"));
    clickAt(50, 50);
    // Waits until both windows exist and at least one shows its page, so clear() below closes
    // windows that are fully open.
    ASSERT_TRUE(pumpUntil([&] { return opened.size() == 2 && shownWindowTitled("Popup page"); }, kEngineDeadline));
    opened.clear();
    EXPECT_TRUE(opened.empty());
    // A script that still changes the title shows that the opener's view keeps working after every
    // window is gone.
    runScript("document.title = 'still here'");
    EXPECT_TRUE(titleBecomes("still here"));
}

}  // namespace
}  // namespace tallpine::testing
