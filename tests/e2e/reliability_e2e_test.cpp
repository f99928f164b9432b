// The real program under faults: the engine's web process killed from
// outside again and again, and a watch on the program's own system calls
// while it loads pages (only the engine's network process may reach the
// network).
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/error_pages.h"
#include "tests/e2e/harness.h"
#include "tests/support/web_processes.h"

namespace tallpine::testing {
namespace {

namespace fs = std::filesystem;

using Reliability = EndToEnd;

std::string captionFor(std::string_view title) { return "Tallpine - " + std::string(title); }

bool surfTo(AppUi& ui, const std::string& address) {
    return ui.setText("Location:", address) && ui.clickButton("Surf");
}

TEST_F(Reliability, TenWebProcessKillsInARowLeaveTheProgramWorking) {
    home.seedSetting("Home", "Address", "http://home.example.test/");
    AppUi& ui = start();
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor("http://home.example.test/")); }))
        << ui.caption();

    constexpr int kKills = 10;
    int survived = 0;
    for (int round = 1; round <= kKills; ++round) {
        const std::string address = "http://www.tallpine.example/round" + std::to_string(round) + ".htm";
        ASSERT_TRUE(surfTo(ui, address)) << "round " << round;
        ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(address)); }))
            << "round " << round << ": " << ui.caption();

        ASSERT_GT(killWebProcesses(app.pid()), 0) << "round " << round;
        EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(kStoppedPageTitle); }))
            << "round " << round << ": " << ui.caption();
        ASSERT_TRUE(app.running()) << "round " << round;
        // Every other round the user presses Refresh, which asks for the
        // page again; otherwise the next round's address is the way on.
        if (round % 2 == 0) {
            proxy.clear();
            ASSERT_TRUE(ui.clickButton("Refresh")) << "round " << round;
            EXPECT_TRUE(proxy.waitFor(address)) << "round " << round;
            EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(address)); }))
                << "round " << round << ": " << ui.caption();
        }
        ++survived;
    }
    EXPECT_EQ(survived, kKills);
    const std::string after = "http://www.tallpine.example/after.htm";
    ASSERT_TRUE(surfTo(ui, after));
    EXPECT_TRUE(proxy.waitFor(after));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(after)); }))
        << ui.caption();
    EXPECT_EQ(closeMainWindow(), 0);
    EXPECT_EQ(home.setting("MRURL", "0"), after) << "settings are written as usual after the kills";
}

// ---- The program's own system calls ----

// strace attached to every thread of the running program, following the
// threads it starts. It also follows the processes the program starts; those
// run the engine's processes and are told apart by their execve.
class SyscallWatch {
public:
    SyscallWatch(pid_t pid, const fs::path& folder) : prefix_(folder / "trace") {
        fs::create_directories(folder);
        const std::string log = (folder / "strace.log").string();
        // Besides connect: execve marks a started process, and rename shows
        // the main thread's own settings writes, proof that it is watched.
        std::vector<std::string> argv{"strace", "-f", "-ff", "-e", "trace=connect,execve,rename",
                                      "-o", prefix_.string(), "-p", std::to_string(pid)};
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        const std::string redirect = log;
        log_ = log;
        pid_ = ::fork();
        if (pid_ == 0) {
            std::freopen(redirect.c_str(), "w", stderr);
            ::execvp("strace", args.data());
            ::_exit(127);
        }
    }
    ~SyscallWatch() { stop(); }

    // strace says so on its error output once it has attached to a thread.
    bool attachedTo(pid_t thread) const {
        std::ifstream in(log_);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("Process " + std::to_string(thread) + " attached") != std::string::npos;
    }

    // Detaches from the program (strace lets it run on).
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGINT);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // strace's own messages and the last calls of each traced thread, for
    // a failing test's output.
    std::string summary() const {
        std::ostringstream out;
        std::ifstream log(log_);
        out << "---- strace ----\n" << log.rdbuf() << "\n";
        for (const auto& entry : fs::directory_iterator(prefix_.parent_path())) {
            const std::string name = entry.path().filename();
            if (name.rfind("trace.", 0) != 0) continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            out << "== " << name << ": " << (text.size() > 400 ? text.substr(text.size() - 400) : text) << "\n";
        }
        return out.str();
    }

    struct Findings {
        int threads = 0;          // UI threads traced
        int mainThreadRenames = 0;  // the settings writes of the main thread
        std::vector<std::string> networkConnects;
        int unixConnects = 0;
    };
    Findings findings(pid_t program) const {
        Findings out;
        for (const auto& entry : fs::directory_iterator(prefix_.parent_path())) {
            const std::string name = entry.path().filename();
            if (name.rfind("trace.", 0) != 0) continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("execve(") != std::string::npos) continue;  // a process the program started
            ++out.threads;
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("connect(", 0) == 0) {
                    if (line.find("AF_UNIX") != std::string::npos) ++out.unixConnects;
                    else out.networkConnects.push_back(line);
                }
                if (name == "trace." + std::to_string(program) && line.rfind("rename(", 0) == 0)
                    ++out.mainThreadRenames;
            }
        }
        return out;
    }

private:
    fs::path prefix_;
    std::string log_;
    pid_t pid_ = -1;
};

TEST_F(Reliability, TheProgramItselfConnectsToNoNetworkAddressWhileLoadingPages) {
    if (gchar* strace = g_find_program_in_path("strace"))
        g_free(strace);
    else
        GTEST_SKIP() << "strace is not installed";
    home.seedSetting("Home", "Address", "http://home.example.test/");
    AppUi& ui = start();
    ASSERT_TRUE(proxy.waitFor("http://home.example.test/"));

    const fs::path folder = fs::path(home.root()) / "syscalls";
    SyscallWatch watch(app.pid(), folder);
    ASSERT_TRUE(ui.waitUntil([&] { return watch.attachedTo(app.pid()); })) << "strace did not attach";

    // Each page has loaded before the next address is typed: the page
    // events set the address bar's text as a load goes on.
    for (const std::string address : {"http://www.tallpine.example/a.htm", "http://scores.example.test/b.htm"}) {
        ASSERT_TRUE(surfTo(ui, address));
        EXPECT_TRUE(proxy.waitFor(address));
        EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(address)); }))
            << ui.caption();
    }
    // A secure address: the engine asks the proxy for a tunnel.
    ASSERT_TRUE(surfTo(ui, "https://secure.example.test/c.htm"));
    EXPECT_TRUE(proxy.waitFor("secure.example.test:443", "CONNECT"));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text("Status 1") == "Got it"; })) << ui.text("Status 1");
    const std::string last = "http://www.tallpine.example/last.htm";
    ASSERT_TRUE(surfTo(ui, last));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(RecordingProxy::titleFor(last)); }));
    watch.stop();
    if (HasFailure()) std::cerr << watch.summary();
    const auto found = watch.findings(app.pid());
    EXPECT_GT(found.threads, 1) << "every thread of the program is watched, not only the main one";
    EXPECT_GE(found.mainThreadRenames, 4) << "each surf writes the settings from the main thread";
    EXPECT_TRUE(found.networkConnects.empty()) << ::testing::PrintToString(found.networkConnects);
    EXPECT_TRUE(app.running());
    EXPECT_EQ(closeMainWindow(), 0);
}

}  // namespace
}  // namespace tallpine::testing
