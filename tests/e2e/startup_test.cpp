// Starting and closing the real program: the splash, the main window, a
// clean end, and the launch environment every other end-to-end case relies
// on (the engine really goes through the test's proxy).
#include <sys/stat.h>

#include "tests/e2e/harness.h"

namespace tallpine::testing {
namespace {

using Startup = EndToEnd;

bool isSplash(const WindowEvent& e) { return e.width == 367 && e.height == 66 && e.undecorated; }

TEST_F(Startup, FreshStartShowsTheSplashThenTheMainWindowThenUnloadsTheSplash) {
    AppUi& ui = start();
    // By now the start page may already have given the caption its title.
    EXPECT_EQ(ui.caption().rfind("Tallpine", 0), 0u) << ui.caption();
    const pid_t pid = app.pid();
    ASSERT_TRUE(display.waitFor([&](const WindowEvent& e) {
        return e.pid == pid && e.kind != WindowEvent::Mapped && isSplash(e);
    })) << "the splash never went";

    // Ordinary windows of the program, in the order the display saw them.
    std::vector<std::string> sequence;
    for (const WindowEvent& e : display.windowEventsOf(pid)) {
        if (e.kind == WindowEvent::Destroyed) continue;
        const std::string what = isSplash(e) ? "splash" : e.caption == "Tallpine" ? "main" : "other " + e.caption;
        sequence.push_back(what + (e.kind == WindowEvent::Mapped ? " mapped" : " unmapped"));
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"splash mapped", "main mapped", "splash unmapped"}));

    const auto splash = display.waitFor([&](const WindowEvent& e) { return e.pid == pid && isSplash(e); });
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->caption, "");
    // Centred on the screen.
    EXPECT_EQ(splash->x, (display.screenWidth() - splash->width) / 2);
    EXPECT_EQ(splash->y, (display.screenHeight() - splash->height) / 2);
}

struct FileState {
    bool exists = false;
    ino_t inode = 0;
    timespec modified{};
    std::string text;
};

FileState fileState(const UserHome& home) {
    FileState s;
    struct stat st {};
    if (::stat(home.settingsPath().c_str(), &st) == 0) {
        s.exists = true;
        s.inode = st.st_ino;
        s.modified = st.st_mtim;
        s.text = home.settingsText();
    }
    return s;
}

// The settings file untouched: not created, not replaced (a replacement gets
// a new inode even with the same text), not rewritten in place.
void expectUnchanged(const FileState& before, const FileState& after) {
    EXPECT_EQ(before.exists, after.exists);
    EXPECT_EQ(before.inode, after.inode);
    EXPECT_EQ(before.modified.tv_sec, after.modified.tv_sec);
    EXPECT_EQ(before.modified.tv_nsec, after.modified.tv_nsec);
    EXPECT_EQ(before.text, after.text);
}

struct CloseCase {
    const char* name;
    bool seeded;  // a settings file from an earlier run exists
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closing : public EndToEnd, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, CloseBoxEndsTheProgramWithStatusZeroAndWritesNothing) {
    if (GetParam().seeded) {
        home.seedSetting("Home", "Engine", "yahoo");
        home.seedSetting("Home", "Address1", "http://www.tallpine.example/one");
    }
    start();
    const FileState before = fileState(home);
    EXPECT_EQ(before.exists, GetParam().seeded);

    EXPECT_EQ(closeMainWindow(), 0);
    expectUnchanged(before, fileState(home));
}

INSTANTIATE_TEST_SUITE_P(, Closing,
                         ::testing::ValuesIn(std::vector<CloseCase>{{"FreshHome", false}, {"SeededHome", true}}),
                         [](const auto& row) { return std::string(row.param.name); });

// What every end-to-end case builds on: the engine's network side, started
// in the launch environment, asks the test's proxy for outside addresses
// (and the proxy's page is what the view shows).
TEST_F(Startup, TheEngineReachesOutsideSitesOnlyThroughTheTestsProxy) {
    const std::string address = "http://www.tallpine.example/proxy-check?x=1";
    app.start(home, proxy, {}, TALLPINE_WEBVIEW_PROBE, {address});
    ASSERT_TRUE(proxy.waitFor(address));
    ASSERT_EQ(app.waitForExit(), 0) << app.output();
    EXPECT_NE(app.output().find("title: " + RecordingProxy::titleFor(address)), std::string::npos) << app.output();
    EXPECT_EQ(proxy.requests(), (std::vector<RecordedRequest>{{"GET", address}}));
}

TEST_F(Startup, SecureAddressesAskTheProxyForATunnelToTheirHost) {
    app.start(home, proxy, {}, TALLPINE_WEBVIEW_PROBE, {"https://secure.tallpine.example/x"});
    ASSERT_TRUE(proxy.waitFor("secure.tallpine.example:443", "CONNECT"));
    EXPECT_EQ(app.waitForExit(), 0) << app.output();
    EXPECT_TRUE(proxy.urls("GET").empty());
}

}  // namespace
}  // namespace tallpine::testing
