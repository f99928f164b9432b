// Loads that fail, in the real program: a host that does not resolve, a
// refused port, a server that never answers, a proxy refusing the tunnel to
// an https site. Each ends on the program's failed-load page under the
// failed address (caption, address bar, status bar), never as a download;
// Refresh asks again and Back returns to the page before. A server's own
// error page is shown as it is, and a real file is still offered for saving.
#include <functional>

#include "platform/error_pages.h"
#include "tests/e2e/harness.h"
#include "tests/support/loopback_ports.h"

namespace tallpine::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kHome = "http://home.example.test/";

std::string captionFor(std::string_view title) { return "Tallpine - " + std::string(title); }

class FailedLoadEndToEnd : public EndToEnd {
protected:
    // Starts the program and waits until its start page is in.
    AppUi& startAtHome(const std::vector<std::string>& extraEnv = {}) {
        home.seedSetting("Home", "Address", kHome);
        AppUi& ui = start(extraEnv);
        EXPECT_TRUE(ui.waitUntil([&] {
            return ui.caption() == captionFor(RecordingProxy::titleFor(kHome)) && ui.text("Status 1") == "Got it";
        })) << ui.caption();
        return ui;
    }
    static bool surfTo(AppUi& ui, const std::string& address) {
        return ui.setText("Location:", address) && ui.clickButton("Surf");
    }
    // The program's failed-load page is in for this address: its title in
    // the caption, the address in the address bar and in panel 2, and panel 1
    // done with it (not with the page before).
    static bool showsFailedPage(AppUi& ui, const std::string& address) {
        return ui.caption() == captionFor(kFailedPageTitle) && ui.text("Location:") == address &&
               ui.text("Status 1") == "Got it" && ui.text("Status 2") == address;
    }
    static std::string state(AppUi& ui) {
        return "caption '" + ui.caption() + "', address bar '" + ui.text("Location:") + "', panels '" +
               ui.text("Status 1") + "' '" + ui.text("Status 2") + "'";
    }
    bool saveDialogShown() const {
        const pid_t pid = app.pid();
        for (const WindowEvent& e : display.windowEventsOf(pid))
            if (e.kind == WindowEvent::Mapped && e.caption == "Save File") return true;
        return false;
    }
};

// How a load fails in the whole program.
struct FailureCase {
    const char* name;
    // Gives the address that fails and any environment the run needs; the
    // silent server is there for the case that uses it.
    std::function<std::string(std::vector<std::string>& env, const SilentServer& silent)> setUp;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailures[] = {
    // Names under .invalid go straight to the resolver, past the proxy.
    {"UnresolvableHost",
     [](std::vector<std::string>& env, const SilentServer&) {
         env.push_back("no_proxy=.invalid");
         return std::string("http://nowhere.invalid/page.htm");
     }},
    // Loopback addresses are reached directly, as they are without a proxy.
    {"RefusedPort",
     [](std::vector<std::string>& env, const SilentServer&) {
         env.push_back("no_proxy=127.0.0.1");
         return "http://127.0.0.1:" + std::to_string(refusedPort()) + "/refused.htm";
     }},
    // A port browsers never connect to: the engine refuses it without a
    // failure and shows an empty page, once left under about:blank.
    {"PortBrowsersRefuse",
     [](std::vector<std::string>& env, const SilentServer&) {
         env.push_back("no_proxy=127.0.0.1");
         return std::string("http://127.0.0.1:9/");
     }},
    // The limit is short here; the program's own is a minute.
    {"ServerThatNeverAnswers",
     [](std::vector<std::string>& env, const SilentServer& silent) {
         env.push_back("TALLPINE_LOAD_TIMEOUT_MS=1500");
         env.push_back("no_proxy=127.0.0.1");
         return "http://127.0.0.1:" + std::to_string(silent.port()) + "/never.htm";
     }},
    // The recording proxy refuses every tunnel (502, no body): the engine
    // sees an empty answer of no type, which must not become a download.
    {"ProxyRefusesTheTunnel",
     [](std::vector<std::string>&, const SilentServer&) {
         return std::string("https://www.tallpine.example/files/roster.zip");
     }},
};

class FailedLoads : public FailedLoadEndToEnd, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedLoads, EndOnOurPageUnderTheFailedAddressAndBackReturns) {
    SilentServer silent;
    std::vector<std::string> env;
    const std::string address = GetParam().setUp(env, silent);
    AppUi& ui = startAtHome(env);

    ASSERT_TRUE(surfTo(ui, address));
    EXPECT_TRUE(ui.waitUntil([&] { return showsFailedPage(ui, address); }, 30s)) << state(ui);
    EXPECT_FALSE(saveDialogShown()) << "a failed load is never offered as a download";

    ASSERT_TRUE(ui.clickButton("Back"));
    EXPECT_TRUE(ui.waitUntil([&] {
        return ui.caption() == captionFor(RecordingProxy::titleFor(kHome)) && ui.text("Location:") == kHome;
    })) << state(ui);
    EXPECT_FALSE(saveDialogShown());
}

INSTANTIATE_TEST_SUITE_P(, FailedLoads, ::testing::ValuesIn(kFailures),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FailedLoadEndToEnd, RefreshAsksForTheFailedAddressAgain) {
    AppUi& ui = startAtHome();
    const std::string address = "https://www.tallpine.example/secure/page.htm";
    ASSERT_TRUE(surfTo(ui, address));
    ASSERT_TRUE(proxy.waitFor("www.tallpine.example:443", "CONNECT"));
    ASSERT_TRUE(ui.waitUntil([&] { return showsFailedPage(ui, address); })) << state(ui);

    proxy.clear();
    ASSERT_TRUE(ui.clickButton("Refresh"));
    EXPECT_TRUE(proxy.waitFor("www.tallpine.example:443", "CONNECT"));
    EXPECT_TRUE(ui.waitUntil([&] { return showsFailedPage(ui, address); })) << state(ui);
    EXPECT_FALSE(saveDialogShown());
}

TEST_F(FailedLoadEndToEnd, AServersOwnErrorPageIsShownAsItIs) {
    AppUi& ui = startAtHome();
    const std::string address = "http://www.tallpine.example/no-such-page.htm";
    proxy.serve(address, {.title = "",
                          .body = "<html><head><title>Nothing here, sorry</title></head><body>404</body></html>",
                          .contentType = "text/html",
                          .status = 404,
                          .location = ""});
    ASSERT_TRUE(surfTo(ui, address));
    EXPECT_TRUE(ui.waitUntil([&] {
        return ui.caption() == captionFor("Nothing here, sorry") && ui.text("Location:") == address;
    })) << state(ui);
}

TEST_F(FailedLoadEndToEnd, ARealFileIsStillOfferedForSaving) {
    AppUi& ui = startAtHome();
    const std::string address = "http://www.tallpine.example/files/stats.bin";
    proxy.serve(address, {.title = "",
                          .body = "match statistics",
                          .contentType = "application/octet-stream",
                          .status = 200,
                          .location = ""});
    ASSERT_TRUE(surfTo(ui, address));
    EXPECT_TRUE(ui.waitUntil([&] { return saveDialogShown(); }));
    EXPECT_NE(ui.caption(), captionFor(kFailedPageTitle));
}

}  // namespace
}  // namespace tallpine::testing
