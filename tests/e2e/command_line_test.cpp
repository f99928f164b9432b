// The address or file on the command line: what a desktop, a mail program
// or xdg-open hands the default browser. Before, the program read no command
// line, so a link clicked elsewhere opened the home page and was lost.
#include <glib.h>

#include <filesystem>
#include <fstream>

#include "browser/shell/start_request.h"
#include "tests/e2e/harness.h"
#include "tests/support/poll.h"

namespace tallpine::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHome = "http://home.tallpine.example/";
constexpr const char* kLink = "http://www.tallpine.example/from-mail?game=7";

class CommandLine : public EndToEnd {
protected:
    void SetUp() override { home.seedSetting("Home", "Address", kHome); }
    // Starts `program` (the tallpine binary unless told otherwise) with these
    // arguments and waits for the main window.
    AppUi& startWith(const std::vector<std::string>& arguments, const std::vector<std::string>& env = {},
                     const std::string& program = tallpineBinary()) {
        app.start(home, proxy, env, program, arguments);
        appUi = std::make_unique<AppUi>(app.pid());
        return *appUi;
    }
    // The main window of whatever process shows it (xdg-open starts the
    // program as a child of its own), once it shows this caption.
    std::optional<WindowEvent> mainWindowWithCaption(const std::string& caption) const {
        const auto mapped = display.waitFor([](const WindowEvent& e) {
            return e.kind == WindowEvent::Mapped && !e.overrideRedirect && e.caption.rfind("Tallpine", 0) == 0;
        });
        if (!mapped) return std::nullopt;
        if (!pollUntil([&] { return display.captionOf(mapped->window) == caption; }, std::chrono::seconds(20)))
            return std::nullopt;
        return mapped;
    }
};

TEST_F(CommandLine, AnAddressOpensInsteadOfTheHomePage) {
    AppUi& ui = startWith({kLink});
    ASSERT_TRUE(mainWindowMapped());
    ASSERT_TRUE(proxy.waitFor(kLink));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == "Tallpine - " + RecordingProxy::titleFor(kLink); }))
        << ui.caption();
    // The rest of the first activation as always: the first tab is the
    // selected one.
    const Element first = ui.waitFind(Role::PageTab, "Home Page");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first.isSelected()) << "the Home Page tab is not selected";
    EXPECT_FALSE(proxy.received(kHome));
    EXPECT_EQ(closeMainWindow(), 0);
    EXPECT_FALSE(proxy.received(kHome));
}

TEST_F(CommandLine, ALocalFileOpensAsItsFileAddress) {
    const fs::path page = fs::path(home.root()) / "game day.html";
    std::ofstream(page) << "<html><head><title>Game day page</title></head><body>Tip-off at eight</body></html>";
    AppUi& ui = startWith({page.string()});
    ASSERT_TRUE(mainWindowMapped());
    EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == "Tallpine - Game day page"; })) << ui.caption();
    EXPECT_TRUE(proxy.urls().empty()) << "nothing goes to the network, not even the home page";
    EXPECT_EQ(closeMainWindow(), 0);
}

// A command line the program cannot use opens the home page and says why,
// once.
TEST_F(CommandLine, TwoArgumentsOpenTheHomePageAndSayWhy) {
    const std::vector<std::string> arguments{kLink, "http://www.tallpine.example/second"};
    const std::string problem = startRequest(arguments, "/", [](const std::string&) { return false; }).problem;
    ASSERT_FALSE(problem.empty());
    AppUi& ui = startWith(arguments);
    ASSERT_TRUE(mainWindowMapped());
    ASSERT_TRUE(proxy.waitFor(kHome));
    ASSERT_TRUE(ui.waitFind(Role::Label, problem)) << "no message saying why";
    ASSERT_TRUE(ui.clickButton("OK"));
    EXPECT_TRUE(ui.waitUntil([&] { return !ui.find(Role::Label, problem); })) << "the message came back";
    EXPECT_FALSE(proxy.received(kLink));
    EXPECT_EQ(closeMainWindow(), 0);
}

// The whole way a link takes from another program: xdg-open finds the
// installed desktop entry as the default for web links, runs its Exec line
// (the installed tallpine, found on PATH) with the link, and the program
// opens it.
TEST_F(CommandLine, XdgOpenOfALinkOpensItInTheInstalledProgram) {
    char* made = g_dir_make_tmp("tallpine-prefix-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    const fs::path prefix = made;
    g_free(made);
    const std::string install = std::string("'") + TALLPINE_CMAKE + "' --install '" + TALLPINE_BUILD_DIR +
                                "' --prefix '" + prefix.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    ASSERT_TRUE(fs::exists(prefix / "share/applications/org.tallpine.Tallpine.desktop"));
    // Tallpine is the user's default browser.
    fs::create_directories(home.configHome());
    std::ofstream(fs::path(home.configHome()) / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=org.tallpine.Tallpine.desktop\n"
           "x-scheme-handler/https=org.tallpine.Tallpine.desktop\n";

    const char* path = g_getenv("PATH");
    AppUi& ui = startWith({kLink},
                          {"PATH=" + (prefix / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"),
                           "XDG_DATA_DIRS=" + (prefix / "share").string() + ":/usr/share"},
                          TALLPINE_XDG_OPEN);
    (void)ui;
    ASSERT_TRUE(proxy.waitFor(kLink)) << "the link never opened";
    const auto window = mainWindowWithCaption("Tallpine - " + RecordingProxy::titleFor(kLink));
    EXPECT_TRUE(window);
    EXPECT_FALSE(proxy.received(kHome));
    if (window) display.requestClose(window->window);
    EXPECT_TRUE(app.waitForExit());
    std::error_code ignored;
    fs::remove_all(prefix, ignored);
}

}  // namespace
}  // namespace tallpine::testing
