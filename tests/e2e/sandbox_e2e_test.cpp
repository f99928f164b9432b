// The engine's sandbox in the real program: its page process runs under
// bubblewrap, in mount, PID and network namespaces of its own, and cannot
// see the user's files; where the sandbox cannot start the program starts
// without it and says so once; the program's private folders are the user's
// alone. A failing bubblewrap is simulated the way the engine would meet it:
// the engine always runs /usr/bin/bwrap, so a failing file is mounted over it
// in a mount namespace of the program's own (unshare(1); the tests run as
// root).
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/error_pages.h"
#include "tests/e2e/harness.h"
#include "tests/support/web_processes.h"

namespace tallpine::testing {
namespace {

namespace fs = std::filesystem;

using Sandbox = EndToEnd;

constexpr const char* kHomeAddress = "http://home.example.test/";
constexpr const char* kNoticeStart = "Web pages run without the sandbox on this computer";

std::string captionFor(std::string_view title) { return "Tallpine - " + std::string(title); }

std::string namespaceOf(pid_t pid, const char* kind) {
    std::error_code ec;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/ns/" + kind, ec).string();
}

// Whether a process sees this path in its own view of the file system.
bool sees(pid_t pid, const std::string& path) {
    struct stat info {};
    return ::stat(("/proc/" + std::to_string(pid) + "/root" + path).c_str(), &info) == 0;
}

// A file only the user should read, in the home the program is given.
std::string putSecretInHome(const UserHome& home) {
    const std::string folder = home.root() + "/.ssh";
    g_mkdir_with_parents(folder.c_str(), 0700);
    const std::string path = folder + "/id_tallpine_test";
    EXPECT_TRUE(g_file_set_contents(path.c_str(), "secret", -1, nullptr));
    return path;
}

// The texts of the program's sandbox notices now on screen.
std::vector<std::string> notices(const AppUi& ui) {
    std::vector<std::string> found;
    const Element app = ui.application();
    if (!app) return found;
    for (const Element& label : app.findAll(Role::Label))
        if (label.isShowing() && label.text().rfind(kNoticeStart, 0) == 0) found.push_back(label.text());
    return found;
}

std::vector<pid_t> waitForWebProcesses(AppUi& ui, pid_t program) {
    std::vector<pid_t> found;
    ui.waitUntil([&] { return !(found = webProcessesOf(program)).empty(); });
    return found;
}

TEST_F(Sandbox, PageProcessRunsUnderBubblewrapInItsOwnNamespacesAndCannotSeeTheHome) {
    const std::string secret = putSecretInHome(home);
    home.seedSetting("Home", "Address", kHomeAddress);
    AppUi& ui = start({"HOME=" + home.root()});
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(kHomeAddress)); }))
        << ui.caption();

    const pid_t program = app.pid();
    const std::vector<pid_t> pages = waitForWebProcesses(ui, program);
    ASSERT_FALSE(pages.empty()) << "no page process below the program";
    ASSERT_TRUE(sees(program, secret)) << "the program itself sees the file";
    for (const pid_t page : pages) {
        EXPECT_EQ(commandNameOf(parentOf(page)), "bwrap") << "page process " << page;
        EXPECT_NE(parentOf(page), program) << "page process " << page;
        for (const char* kind : {"mnt", "pid", "net"}) {
            const std::string own = namespaceOf(page, kind);
            EXPECT_FALSE(own.empty()) << kind;
            EXPECT_NE(own, namespaceOf(program, kind)) << "page process " << page << " shares the " << kind
                                                       << " namespace of the program";
        }
        EXPECT_FALSE(sees(page, secret)) << "page process " << page << " sees " << secret;
    }
    EXPECT_TRUE(notices(ui).empty()) << "the sandbox runs: nothing to tell";
    EXPECT_EQ(closeMainWindow(), 0);
}

TEST_F(Sandbox, TurnedOffOnPurposeRunsPagesOutsideItWithoutANotice) {
    const std::string secret = putSecretInHome(home);
    home.seedSetting("Home", "Address", kHomeAddress);
    AppUi& ui = start({"HOME=" + home.root(), "TALLPINE_NO_SANDBOX=1"});
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(kHomeAddress)); }))
        << ui.caption();
    const pid_t program = app.pid();
    const std::vector<pid_t> pages = waitForWebProcesses(ui, program);
    ASSERT_FALSE(pages.empty());
    for (const pid_t page : pages) {
        EXPECT_EQ(parentOf(page), program) << "page process " << page;
        EXPECT_EQ(namespaceOf(page, "mnt"), namespaceOf(program, "mnt"));
        EXPECT_TRUE(sees(page, secret));
    }
    EXPECT_TRUE(notices(ui).empty()) << "turned off on purpose: nothing to tell";
    EXPECT_NE(app.output().find("pages run without the sandbox (TALLPINE_NO_SANDBOX is set)"), std::string::npos)
        << app.output();
    EXPECT_EQ(closeMainWindow(), 0);
}

// What needs the page process to reach past the sandbox: a local file in the
// user's home (which the page process itself cannot see), the favourites
// folder page (made by the program), and the page shown after the page
// process is killed, with a new page process in the sandbox again.
TEST_F(Sandbox, LocalFileFavouritesPageAndStoppedPageWorkInsideIt) {
    const std::string secret = putSecretInHome(home);
    const std::string documents = home.root() + "/Documents";
    g_mkdir_with_parents(documents.c_str(), 0700);
    const std::string local = documents + "/game.htm";
    ASSERT_TRUE(g_file_set_contents(
        local.c_str(), "<html><head><title>Local game</title></head><body>Hawks 101</body></html>", -1, nullptr));
    home.seedSetting("Home", "Address", kHomeAddress);
    AppUi& ui = start({"HOME=" + home.root()});
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(kHomeAddress)); }))
        << ui.caption();
    const pid_t program = app.pid();
    const auto allSandboxed = [&](const std::vector<pid_t>& pages) {
        for (const pid_t page : pages)
            if (commandNameOf(parentOf(page)) != "bwrap" || sees(page, secret)) return false;
        return !pages.empty();
    };
    ASSERT_TRUE(allSandboxed(waitForWebProcesses(ui, program)));

    ASSERT_TRUE(ui.setText("Location:", local) && ui.clickButton("Surf"));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor("Local game"); })) << ui.caption();

    ASSERT_TRUE(ui.activateMenu({"File", "IE Favorites"}));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor("Favorites"); })) << ui.caption();

    ASSERT_GT(killWebProcesses(program), 0);
    EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(kStoppedPageTitle); })) << ui.caption();
    ASSERT_TRUE(ui.clickButton("Refresh"));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor("Favorites"); })) << ui.caption();
    EXPECT_TRUE(ui.waitUntil([&] { return allSandboxed(webProcessesOf(program)); }))
        << "the new page process runs in the sandbox too";
    EXPECT_EQ(closeMainWindow(), 0);
}

// ---- Where the sandbox cannot start ----

struct Failure {
    const char* name;
    const char* replaced;  // the engine's program a failing file is mounted over
    const char* script;    // the failing file's text
    int mode;
    const char* reason;    // what the notice must say
};

void PrintTo(const Failure& f, std::ostream* out) { *out << f.name; }

class SandboxFailure : public Sandbox, public ::testing::WithParamInterface<Failure> {
protected:
    // The failing file, in the test's home.
    std::string failingFile() {
        const Failure& f = GetParam();
        const std::string path = home.root() + "/failing-" + f.name;
        EXPECT_TRUE(g_file_set_contents(path.c_str(), f.script, -1, nullptr));
        EXPECT_EQ(g_chmod(path.c_str(), f.mode), 0);
        return path;
    }
};

TEST_P(SandboxFailure, ProgramStartsWithoutItAndSaysWhyOnce) {
    const Failure& f = GetParam();
    const std::string failing = failingFile();
    home.seedSetting("Home", "Address", kHomeAddress);
    // A mount namespace of the program's own, with the failing file over the
    // engine's program; the program runs in it (exec) with the same pid.
    AppUi& ui = startThrough("/usr/bin/unshare",
                             {"--mount", "--propagation", "private", "/bin/sh", "-c",
                              "mount --bind \"$0\" \"$1\" || exit 97; exec \"$2\"", failing, f.replaced,
                              tallpineBinary()});
    ASSERT_TRUE(app.running()) << "exit status " << app.waitForExit(std::chrono::seconds(1)).value_or(-1)
                               << " (97: the mount namespace could not be made)";
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(kHomeAddress)); }))
        << ui.caption();

    std::vector<std::string> shown;
    ASSERT_TRUE(ui.waitUntil([&] { return !(shown = notices(ui)).empty(); })) << "no notice";
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_NE(shown[0].find(f.reason), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(f.replaced), std::string::npos) << shown[0];

    // Pages run outside the sandbox, and the program goes on.
    const pid_t program = app.pid();
    const std::vector<pid_t> pages = waitForWebProcesses(ui, program);
    ASSERT_FALSE(pages.empty());
    for (const pid_t page : pages) EXPECT_EQ(parentOf(page), program) << "page process " << page;

    const Element ok = ui.find(Role::PushButton, "OK");
    ASSERT_TRUE(ok);
    ASSERT_TRUE(ok.click());
    EXPECT_TRUE(ui.waitUntil([&] { return notices(ui).empty(); })) << "the notice stays";
    const std::string next = "http://www.tallpine.example/next.htm";
    ASSERT_TRUE(ui.setText("Location:", next) && ui.clickButton("Surf"));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(next)); }))
        << ui.caption();
    EXPECT_TRUE(notices(ui).empty()) << "told once";
    EXPECT_EQ(closeMainWindow(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, SandboxFailure,
    ::testing::Values(
        Failure{"BubblewrapCannotRun", "/usr/bin/bwrap", "", 0644, "/usr/bin/bwrap cannot be run (Permission denied)"},
        Failure{"BubblewrapRefuses", "/usr/bin/bwrap",
                "#!/bin/sh\necho 'bwrap: No permissions to creating new namespace, likely because the kernel does "
                "not allow non-privileged user namespaces' >&2\nexit 1\n",
                0755, "/usr/bin/bwrap refused to start: bwrap: No permissions to creating new namespace"},
        Failure{"BubblewrapCrashes", "/usr/bin/bwrap", "#!/bin/sh\nkill -SEGV $$\n", 0755,
                "/usr/bin/bwrap refused to start (it ended with signal 11)"},
        Failure{"DbusProxyMissing", "/usr/bin/xdg-dbus-proxy", "", 0644,
                "/usr/bin/xdg-dbus-proxy cannot be run (Permission denied)"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Private folders ----

TEST_F(Sandbox, PrivateFoldersAreTheUsersAloneAndExistingOnesAreTightened) {
    const std::string cache = home.root() + "/cache";
    const std::vector<std::string> folders = {home.configHome() + "/tallpine", home.dataHome() + "/tallpine",
                                              cache + "/tallpine"};
    // An older run left the settings and data folders readable by everyone;
    // the cache folder is new.
    for (const std::string& folder : {folders[0], folders[1]}) {
        ASSERT_EQ(g_mkdir_with_parents(folder.c_str(), 0755), 0);
        ASSERT_EQ(g_chmod(folder.c_str(), 0755), 0);
    }
    home.seedSetting("Home", "Address", kHomeAddress);
    AppUi& ui = start();
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(kHomeAddress)); }))
        << ui.caption();
    for (const std::string& folder : folders) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
    }
    EXPECT_EQ(closeMainWindow(), 0);
}

}  // namespace
}  // namespace tallpine::testing
