// End-to-end tests: the real tallpine binary, started with a fresh home and
// a recording proxy of the test's own, driven and read from outside as a user
// (and a screen reader) would. Every feature adds its cases here, one
// tests/e2e/<feature>_test.cpp each (picked up by the build on its own; each
// is run under Xvfb and a private D-Bus session by scripts/test, one at a
// time since they share the display).
//
// Writing a case:
//
//   #include "tests/e2e/harness.h"
//
//   namespace tallpine::testing {
//   namespace {
//
//   using AddressBar = EndToEnd;   // the fixture, named after the feature
//
//   TEST_F(AddressBar, SurfOpensTheTypedAddressThroughTheProxy) {
//       home.seedSetting("Home", "Address", "http://home.example.test/");  // before start
//       AppUi& ui = start();                             // splash, then the main window
//       ASSERT_TRUE(ui.setText("Location:", "http://www.tallpine.example/a"));
//       ASSERT_TRUE(ui.clickButton("Surf"));
//       ASSERT_TRUE(proxy.waitFor("http://www.tallpine.example/a"));
//       EXPECT_TRUE(ui.waitUntil([&] {
//           return ui.caption() == "Tallpine - " + RecordingProxy::titleFor("http://www.tallpine.example/a");
//       }));
//       EXPECT_EQ(closeMainWindow(), 0);                 // as the close box does
//       EXPECT_EQ(home.setting("MRURL", "0"), "http://www.tallpine.example/a");
//   }
//
//   }  // namespace
//   }  // namespace tallpine::testing
//
// What the fixture holds (all fresh for each test):
//   home     UserHome: XDG_CONFIG_HOME/XDG_DATA_HOME/XDG_CACHE_HOME of the
//            program, kept across restarts within the test. settingsPath(),
//            settingsText(), setting(section, key), seedSetting(section, key,
//            value), writeSettingsText(text).
//   proxy    RecordingProxy (tests/support/recording_proxy.h): the program's
//            http_proxy and https_proxy. Every page the engine asks for is
//            answered with a small page titled RecordingProxy::titleFor(url)
//            ("Page " + url) unless the test serve()s its own; requests(),
//            urls(), received(url), waitFor(url) show what was asked, exactly
//            as the engine sent it (CONNECT requests record "host:port").
//            Note the engine's spelling of an address: "http://host" is asked
//            for as "http://host/".
//   display  DisplayWatch: every top-level window mapped and unmapped since
//            the test began (size, caption, decorations, owning pid), and
//            requestClose(window) = WM_DELETE_WINDOW.
//   app      AppProcess: the run itself. pid(), running(), waitForExit(),
//            output() (the program's stdout and stderr, printed when a test
//            fails), kill(). Killed, with its helpers, when the test ends.
//   appUi    AppUi over the accessibility tree (tests/e2e/app_ui.h): caption(),
//            activateMenu({"File", "Open"}), clickButton("Search") or by
//            tooltip clickButton("Back"), setText("Location:", text),
//            text("Status 1"), tooltip(Role::PushButton, "Search"),
//            menuItem({...}).isChecked(), find(Role, name), pressKey("Return"),
//            typeText(text), waitUntil(condition).
//
// Rules of thumb:
//   - Nothing happens at once in another process: after an action, wait for
//     its effect with proxy.waitFor(...) or ui.waitUntil(...). Waits have
//     generous deadlines that only matter when the test fails; never assert
//     how long something took.
//   - start() may be called again after the program has ended (restart over
//     the same home); closeMainWindow() ends a run the way a user does.
//   - Keep each case to a few seconds: one start, a few actions.
//   - The program runs with XDG_CURRENT_DESKTOP unset and no no_proxy, so
//     every outside address goes through the proxy. Loopback addresses
//     (127.0.0.1, localhost) do not: the engine always reaches them
//     directly, so use outside-looking hosts such as www.tallpine.example
//     (the product host) or anything under .example / .test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/app_process.h"
#include "tests/e2e/app_ui.h"
#include "tests/e2e/display_watch.h"
#include "tests/e2e/user_home.h"
#include "tests/support/recording_proxy.h"

namespace tallpine::testing {

class EndToEnd : public ::testing::Test {
protected:
    UserHome home;
    RecordingProxy proxy;
    DisplayWatch display;  // watching before the program starts
    AppProcess app;
    std::unique_ptr<AppUi> appUi;  // the driver start() returns

    // Starts the program (again, after a previous run has ended) and waits
    // until its main window is on screen and on the accessibility bus. Fails
    // the test (and returns the driver anyway) when it does not appear.
    AppUi& start(const std::vector<std::string>& extraEnv = {});
    // The same through a launcher: `program` with `arguments` ends by
    // running tallpine in its own process (exec), e.g. unshare(1).
    AppUi& startThrough(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& extraEnv = {});
    // The main window of the current run as it was mapped (X id, size ...).
    std::optional<WindowEvent> mainWindowMapped(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // Closes the main window as its close box does and waits for the program
    // to end: its exit status, nothing when it is still running.
    std::optional<int> closeMainWindow(std::chrono::milliseconds timeout = std::chrono::seconds(20));

    void TearDown() override;
};

}  // namespace tallpine::testing
