// Open, Save, Print, Print Preview, Internet Properties and Exit over the
// fakes, Open once more over the real engine, and what the desktop shell
// starts for Internet Properties.
#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <set>

#include "platform/desktop_shell.h"
#include "platform/gobject_ptr.h"
#include "platform/gtk_common_dialogs.h"
#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

using OpenCommand = BrowserFixture;

TEST_F(OpenCommand, ShowsTheFilterAndNavigatesToTheChosenPath) {
    frmBrowser& w = load();
    commonDialogs.openAnswers = {std::string("/home/fan/Games/box score.html")};
    w.mnuopen_Click();
    ASSERT_EQ(commonDialogs.openRequests.size(), 1u);
    const auto& filters = commonDialogs.openRequests[0].filters;
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].description, "All Internet Files (*.hmt,*.html,*.asp,*.shtml,*.js,*.dhtml) ");
    EXPECT_EQ(filters[0].patterns,
              (std::vector<std::string>{"*.htm", "*.html", "*.asp", "*.shtml", "*.js", "*.dhtml"}));
    EXPECT_EQ(w.CommonDialog1.Filter,
              "All Internet Files (*.hmt,*.html,*.asp,*.shtml,*.js,*.dhtml) | "
              "*.htm;*.html;*.asp;*.shtml;*.js;*.dhtml");
    EXPECT_EQ(web.calls, (std::vector<std::string>{"SetFocus", "Navigate /home/fan/Games/box score.html"}));
}

TEST_F(OpenCommand, CancelLeavesThePageAsItWas) {
    frmBrowser& w = load();
    w.mnuopen_Click();
    EXPECT_EQ(commonDialogs.openRequests.size(), 1u);
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The dialog keeps the last name it gave; a Cancel after an earlier choice
// must not open that earlier file again.
TEST_F(OpenCommand, CancelAfterAnEarlierChoiceOpensNothing) {
    frmBrowser& w = load();
    commonDialogs.openAnswers = {std::string("/tmp/first.htm"), std::nullopt};
    w.mnuopen_Click();
    web.clear();
    w.mnuopen_Click();
    ASSERT_EQ(commonDialogs.openRequests.size(), 2u);
    EXPECT_EQ(commonDialogs.openRequests[1].fileName, "");
    EXPECT_TRUE(web.navigations.empty());
}

// After a colour command the dialog reports Cancel as a failure; Open skips
// it and still opens nothing.
TEST_F(OpenCommand, CancelAfterAColourCommandOpensNothing) {
    frmBrowser& w = load();
    commonDialogs.colourAnswers = {RgbColour{1, 2, 3}};
    w.mnuchangefontcolorsearchbox_Click();
    commonDialogs.openAnswers = {std::string("/tmp/first.htm"), std::nullopt};
    w.mnuopen_Click();
    web.clear();
    w.mnuopen_Click();
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_TRUE(w.CommonDialog1.CancelError);
}

// ---- Open in the real engine ----

// Open hands the web view the path exactly as the dialog gives it; the view
// turns it into a file:// address the engine can load. A blank, a letter
// outside ASCII, '#' and '?' in the name must each be escaped, or the engine
// would look for another file (or read the rest as a fragment or a query).
class OpenInTheEngine : public ::testing::Test {
protected:
    FakeSettingsStore settings;
    std::unique_ptr<WebView> web = createWebKitWebView(startEngine());
    FakeDialogs dialogs;
    FakeShell shell;
    FakeCommonDialogs commonDialogs;
    std::unique_ptr<frmBrowser> window;
    std::string folder;

    void SetUp() override {
        GCharPtr made(g_dir_make_tmp("tallpine-open-XXXXXX", nullptr));
        ASSERT_TRUE(made);
        folder = made.get();
        // The expected address below writes the folder part as it is.
        ASSERT_EQ(folder.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-"),
                  std::string::npos)
            << folder;
        window = std::make_unique<frmBrowser>(Services{settings, *web, dialogs, shell, {}, {}, &commonDialogs});
        window->show();
    }
    void TearDown() override {
        window.reset();
        pumpEvents();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
};

TEST_F(OpenInTheEngine, TheChosenPathLoadsAsAFileAddress) {
    const std::string path = folder + "/box score \xc3\xa9 #1?.html";
    {
        std::ofstream out(path);
        out << "<!DOCTYPE html><html><head><title>Box score</title></head><body>84-80</body></html>";
    }
    const std::string expected = "file://" + folder + "/box%20score%20%C3%A9%20%231%3F.html";
    commonDialogs.openAnswers = {path};
    window->mnuopen_Click();
    // The page's title comes from the file itself: only a loaded file has it.
    ASSERT_TRUE(pumpUntil(
        [&] {
            return web->LocationName() == "Box score" && std::string(window->get_title()) == "Tallpine - Box score";
        },
        std::chrono::seconds(20)))
        << "showing " << web->LocationURL() << " titled " << web->LocationName();
    EXPECT_EQ(web->LocationURL(), expected);
    EXPECT_EQ(std::string(window->Combo1.get_entry()->get_text()), expected);
}

// ---- The web view's commands ----

struct ExecCase {
    const char* name;
    void (frmBrowser::*click)();
    std::vector<std::string> calls;
};
void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

const ExecCase kExecs[] = {
    {"SaveAsWithoutFocus", &frmBrowser::mnusave_Click, {"ExecWB 4 0"}},
    {"PrintAfterFocus", &frmBrowser::mnuprint_Click, {"SetFocus", "ExecWB 6 0"}},
    {"PrintPreviewAfterFocus", &frmBrowser::mnuprintpreview_Click, {"SetFocus", "ExecWB 7 0"}},
};

class PageCommand : public BrowserFixture, public ::testing::WithParamInterface<ExecCase> {};

TEST_P(PageCommand, AsksTheWebViewForItsCommand) {
    frmBrowser& w = load();
    (w.*GetParam().click)();
    EXPECT_EQ(web.calls, GetParam().calls);
}

TEST_P(PageCommand, RefusalWithNothingLoadedIsIgnored) {
    frmBrowser& w = load();
    web.execResult = false;
    (w.*GetParam().click)();
    EXPECT_EQ(web.calls, GetParam().calls);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(web.navigations.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, PageCommand, ::testing::ValuesIn(kExecs), caseName<ExecCase>);

using ProgramCommand = BrowserFixture;

TEST_F(ProgramCommand, InternetPropertiesStartsTheOptionsPanelCommandLine) {
    frmBrowser& w = load();
    w.mnuinternetproperties_Click();
    EXPECT_EQ(shell.commandLines,
              (std::vector<std::string>{"rundll32.exe shell32.dll,Control_RunDLL inetcpl.cpl,,0"}));
}

TEST_F(ProgramCommand, ExitUnloadsTheWindowAndEndsTheProgram) {
    frmBrowser& w = show();
    w.mnuexit_Click();
    EXPECT_EQ(programEnded, 1);
    EXPECT_EQ(extensionCalls.back(), "Detach");
    EXPECT_FALSE(w.get_visible());
}

// ---- What the desktop starts for a command line ----

struct DesktopCase {
    const char* name;
    const char* commandLine;
    const char* desktop;
    std::set<std::string> installed;
    const char* expected;
};
void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.name; }

const DesktopCase kDesktops[] = {
    {"GnomeNetworkPanel", "rundll32.exe shell32.dll,Control_RunDLL inetcpl.cpl,,0", "GNOME",
     {"gnome-control-center", "nm-connection-editor"}, "gnome-control-center network"},
    {"DesktopListedAmongOthers", "rundll32.exe shell32.dll,Control_RunDLL inetcpl.cpl,,0", "ubuntu:GNOME",
     {"gnome-control-center"}, "gnome-control-center network"},
    {"CurrentDesktopFirst", "rundll32.exe shell32.dll,Control_RunDLL inetcpl.cpl,,0", "KDE",
     {"gnome-control-center", "systemsettings"}, "systemsettings kcm_proxy"},
    {"AnyInstalledToolOtherwise", "rundll32.exe shell32.dll,Control_RunDLL inetcpl.cpl,,0", "XFCE",
     {"nm-connection-editor"}, "nm-connection-editor"},
    {"NothingInstalledStartsNothing", "rundll32.exe shell32.dll,Control_RunDLL inetcpl.cpl,,0", "GNOME", {}, ""},
    {"OtherCommandLinesRunAsTheyAre", "xdg-open /tmp", "GNOME", {"gnome-control-center"}, "xdg-open /tmp"},
};

class DesktopCommand : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopCommand, PicksTheInstalledSettingsProgram) {
    const DesktopCase& c = GetParam();
    const auto installed = [&](const std::string& program) { return c.installed.count(program) > 0; };
    EXPECT_EQ(desktopCommandLine(c.commandLine, c.desktop, installed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DesktopCommand, ::testing::ValuesIn(kDesktops), caseName<DesktopCase>);

TEST(OpenDialogPatterns, MatchWhateverTheCaseOfTheLetters) {
    EXPECT_EQ(caseInsensitivePattern("*.htm"), "*.[hH][tT][mM]");
    EXPECT_EQ(caseInsensitivePattern("*.js"), "*.[jJ][sS]");
}

}  // namespace
}  // namespace tallpine::testing
