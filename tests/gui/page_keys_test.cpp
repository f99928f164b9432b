// Keys with the focus in the page, and full screen, over the real engine in
// the real main window: the page gets each key first and the window acts on
// those it leaves alone, except the browser's own commands, which act
// before the page; full screen shows the page alone, and Escape brings the
// window back as it was.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <gdk/gdkkeysyms.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/engine_pages.h"
#include "tests/support/pointer.h"
#include "tests/support/recording_proxy.h"
#include "tests/support/synthetic_keys.h"

namespace tallpine::testing {
namespace {

std::string page(std::string_view title, std::string_view body) { return testPage(title, body); }

// The main window over the real engine; settings, dialogs and shell are
// fakes.
class PageKeys : public ::testing::Test {
protected:
    RecordingProxy server;
    std::unique_ptr<WebView> web = createWebKitWebView(startEngine());
    FakeSettingsStore settings;
    FakeDialogs dialogs;
    FakeShell shell;
    std::unique_ptr<frmBrowser> window;

    PageKeys() {
        Services services{settings, *web, dialogs, shell, [] { return std::unique_ptr<ToolbarExtension>(); },
                          [] {}, nullptr};
        window = std::make_unique<frmBrowser>(services);
        window->show_all();
        EXPECT_TRUE(pumpUntil([&] { return onScreen(*window) && laidOut(*window); }));
    }
    ~PageKeys() override {
        window.reset();
        pumpEvents();
    }

    WebKitWebView* view() { return static_cast<WebKitWebView*>(web->Application()); }
    std::string title() { return web->LocationName(); }
    bool titleBecomes(const std::string& expected) {
        return pumpUntil([&] { return title() == expected; }, kEngineDeadline);
    }
    bool openPage(std::string_view pageTitle, std::string_view body) {
        server.servePath("/page.html", {.body = page(pageTitle, body)});
        web->Navigate(server.url("/page.html"));
        return titleBecomes(std::string(pageTitle));
    }
    // A click in the page's top-left corner, which also gives it the focus.
    void clickPage() {
        clickAt(web->widget().get_window()->gobj(), 50, 50);
        web->SetFocus();
        pumpEvents();
    }
    void press(guint keyval, guint modifiers = 0) { sendKey(*window, keyval, modifiers); }

    // Where each control of the window is, and whether it shows.
    std::map<std::string, std::string> layout() {
        std::map<std::string, std::string> out;
        auto note = [&](const std::string& name, Gtk::Widget& w) {
            const Gtk::Allocation a = w.get_allocation();
            out[name] = std::string(w.get_visible() ? "shown " : "hidden ") + std::to_string(a.get_x()) + "," +
                        std::to_string(a.get_y()) + " " + std::to_string(a.get_width()) + "x" +
                        std::to_string(a.get_height());
        };
        frmBrowser& w = *window;
        note("menuBar", w.menuBar);
        note("Toolbar1", w.Toolbar1);
        note("Label1", w.Label1);
        note("Text1", w.Text1);
        note("Command1", w.Command1);
        note("Label2", w.Label2);
        note("Combo1", w.Combo1);
        note("Command2", w.Command2);
        note("TabStrip1", w.TabStrip1);
        note("UCmoreToolbar", w.UCmoreToolbar);
        note("Picture1", w.Picture1);
        note("StatusBar1", w.StatusBar1);
        note("page", web->widget());
        return out;
    }
};

// ---- Escape is the page's first ----

struct EscapeCase {
    const char* name;
    const char* body;      // the page; a click in its corner sets it up
    const char* ready;     // its title once set up
    const char* answered;  // its title once it had the Escape key
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeInThePage : public PageKeys, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeInThePage, GoesToThePage) {
    const EscapeCase& c = GetParam();
    ASSERT_TRUE(openPage("Loaded", c.body));
    clickPage();
    ASSERT_TRUE(titleBecomes(c.ready)) << "title: " << title();
    press(GDK_KEY_Escape);
    EXPECT_TRUE(titleBecomes(c.answered)) << "title: " << title();
}

INSTANTIATE_TEST_SUITE_P(
    , EscapeInThePage,
    ::testing::ValuesIn(std::vector<EscapeCase>{
        // name, page, title once set up, title once Escape came
        {"LeavesFullScreen",
         "<div class='hit' id='area' onclick=\"this.requestFullscreen()\">full</div><script>"
         "document.addEventListener('fullscreenchange', () => document.title ="
         " document.fullscreenElement ? 'full screen' : 'left full screen');</script>",
         "full screen", "left full screen"},
        {"ClosesAnOpenDialog",
         "<div class='hit' onclick=\"document.getElementById('d').showModal(); document.title = 'dialog open'\">"
         "open</div><dialog id='d' onclose=\"document.title = 'dialog closed'\">Hello</dialog>",
         "dialog open", "dialog closed"},
        {"ReachesAKeydownListener",
         "<div class='hit' onclick=\"document.title = 'listening'\">listen</div><script>"
         "addEventListener('keydown', e => { if (e.key === 'Escape') document.title = 'heard ' + e.key; });"
         "</script>",
         "listening", "heard Escape"},
    }),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Full screen shows the page alone ----

TEST_F(PageKeys, FullScreenShowsThePageAloneAndEscapeBringsTheWindowBackAsItWas) {
    ASSERT_TRUE(openPage("Loaded",
                         "<div class='hit' onclick=\"document.documentElement.requestFullscreen()\">full</div><script>"
                         "document.addEventListener('fullscreenchange', () => document.title ="
                         " document.fullscreenElement ? 'full screen' : 'left full screen');</script>"));
    const auto before = layout();
    clickPage();
    ASSERT_TRUE(titleBecomes("full screen"));
    ASSERT_TRUE(pumpUntil([&] { return window->pageIsFullScreen() && laidOut(*window); }, kEngineDeadline));
    const auto full = layout();
    for (const char* bar : {"menuBar", "Toolbar1", "Text1", "Combo1", "TabStrip1", "StatusBar1"})
        EXPECT_EQ(full.at(bar).rfind("hidden", 0), 0u) << bar << ": " << full.at(bar);
    // The page fills what the window has.
    EXPECT_EQ(web->widget().get_allocated_width(), window->client.get_allocated_width());
    EXPECT_EQ(web->widget().get_allocated_height(), window->client.get_allocated_height());

    press(GDK_KEY_Escape);
    ASSERT_TRUE(titleBecomes("left full screen"));
    ASSERT_TRUE(pumpUntil([&] { return !window->pageIsFullScreen() && laidOut(*window) && layout() == before; },
                          kEngineDeadline));
    EXPECT_EQ(layout(), before);
}

// ---- The browser's own keys act before the page ----

TEST_F(PageKeys, TheAddressBarKeyActsEvenWhileThePageIsBusyInAScript) {
    ASSERT_TRUE(openPage("Loaded",
                         "<div class='hit' onclick=\"document.title = 'busy'; setTimeout(() => {"
                         " const end = Date.now() + 8000; while (Date.now() < end) {}"
                         " document.title = 'done'; })\">busy</div>"
                         "<script>addEventListener('keydown', e => e.preventDefault())</script>"));
    clickPage();
    ASSERT_TRUE(titleBecomes("busy"));
    press(GDK_KEY_l, GDK_CONTROL_MASK);
    EXPECT_TRUE(pumpUntil([&] { return window->Combo1.get_entry()->has_focus(); }, std::chrono::seconds(5)));
    // The page has not been able to do anything since.
    EXPECT_EQ(title(), "busy");
}

TEST_F(PageKeys, AKeyThePageTakesDoesNotRunTheWindowsCommandButOneItLeavesDoes) {
    // Ctrl+Plus zooms in unless the page takes the key for itself.
    ASSERT_TRUE(openPage("Loaded",
                         "<div class='hit' onclick=\"document.title = 'ready'\">go</div><script>"
                         "let take = true; addEventListener('keydown', e => {"
                         " if (e.key === 'x') { take = false; document.title = 'leaving keys'; return; }"
                         " if (take && e.ctrlKey) { e.preventDefault(); document.title = 'took ' + e.key; } });"
                         "</script>"));
    clickPage();
    ASSERT_TRUE(titleBecomes("ready"));
    web->SetZoomLevel(1.0);
    press(GDK_KEY_equal, GDK_CONTROL_MASK);
    ASSERT_TRUE(titleBecomes("took ="));
    // The page's answer came before this one: a key left alone would be back.
    ASSERT_TRUE(pageCaughtUp(*web));
    EXPECT_DOUBLE_EQ(web->ZoomLevel(), 1.0);

    press(GDK_KEY_x);
    ASSERT_TRUE(titleBecomes("leaving keys"));
    press(GDK_KEY_equal, GDK_CONTROL_MASK);
    EXPECT_TRUE(pumpUntil([&] { return web->ZoomLevel() > 1.0; }, kEngineDeadline));
}

}  // namespace
}  // namespace tallpine::testing
