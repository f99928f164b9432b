// The find bar of the main window over the real engine, on a long page this
// test serves itself on the loopback interface: what the bar says after
// the user opens it with Ctrl+F and types a player's name.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <gdk/gdkkeysyms.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/recording_proxy.h"
#include "tests/support/synthetic_keys.h"

namespace tallpine::testing {
namespace {

class FindBarEngine : public ::testing::Test {
protected:
    RecordingProxy server;  // here a plain loopback web server, no proxy
    std::unique_ptr<WebView> web = createWebKitWebView(startEngine());
    FakeSettingsStore settings;
    FakeDialogs dialogs;
    FakeShell shell;
    FakeCommonDialogs commonDialogs;
    std::unique_ptr<frmBrowser> window;

    FindBarEngine() {
        window = std::make_unique<frmBrowser>(Services{settings, *web, dialogs, shell, nullptr, nullptr, &commonDialogs});
        // Shown without its load step, which would open the home page.
        window->show();
        EXPECT_TRUE(pumpUntil([&] { return onScreen(*window); })) << "the main window was never mapped";
    }
    ~FindBarEngine() override {
        window.reset();
        pumpEvents();
    }

    void type(const std::string& text) {
        for (char c : text) sendKey(*window, gdk_unicode_to_keyval(static_cast<guint32>(c)));
    }
    std::string result() { return window->findBar.result.get_text(); }
};

TEST_F(FindBarEngine, CountsAPlayersNameOnALongPageAndSaysWhenANameIsNotThere) {
    std::string body = "<p>Scottie Pippen</p>";
    for (int i = 0; i < 300; ++i) body += "<p>Box score line " + std::to_string(i) + "</p>";
    body += "<p>PIPPEN steals</p>";
    for (int i = 0; i < 300; ++i) body += "<p>Play by play " + std::to_string(i) + "</p>";
    body += "<p>pippen dunks</p>";
    server.servePath("/bulls.html", {.title = "Bulls", .body = "<!DOCTYPE html><html><head><title>Bulls</title>"
                                                               "</head><body>" + body + "</body></html>"});
    web->Navigate(server.url("/bulls.html"));
    ASSERT_TRUE(pumpUntil([&] { return web->LocationName() == "Bulls"; }, std::chrono::seconds(20)))
        << "the page did not load";

    sendKey(*window, GDK_KEY_f, GDK_CONTROL_MASK);
    ASSERT_TRUE(window->findBar.entry.has_focus());
    type("Pippen");
    EXPECT_TRUE(pumpUntil([&] { return result() == "3 matches"; }, std::chrono::seconds(20)))
        << "the bar says \"" << result() << "\"";
    // Enter moves on through the matches; the count stays.
    sendKey(*window, GDK_KEY_Return);
    sendKey(*window, GDK_KEY_Return, GDK_SHIFT_MASK);
    pumpEventsFor(100);  // proves the count does not change as the search moves on
    EXPECT_EQ(result(), "3 matches");

    type("x");
    EXPECT_TRUE(pumpUntil([&] { return result() == "Not found"; }, std::chrono::seconds(20)))
        << "the bar says \"" << result() << "\"";

    sendKey(*window, GDK_KEY_Escape);
    EXPECT_FALSE(window->findBarOpen());
    EXPECT_TRUE(web->widget().has_focus());
}

}  // namespace
}  // namespace tallpine::testing
