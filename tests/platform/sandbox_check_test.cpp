// The check the executable makes before it turns the engine's sandbox on: a
// stand-in for bubblewrap (a small script) shows each way it can fail, and
// that the check asks for the namespaces the engine makes.
#include "platform/sandbox_check.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tallpine::testing {
namespace {

class SandboxCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // g_dir_make_tmp fills in the XXXXXX with a unique name; the assertion stops the test
        // before folder_ is used if no folder could be made.
        char* dir = g_dir_make_tmp("tallpine-sandbox-XXXXXX", nullptr);
        ASSERT_NE(dir, nullptr);
        folder_ = dir;
        g_free(dir);
        proxy_ = program("xdg-dbus-proxy", "exit 0", 0755);
    }
    void TearDown() override {
        // Removes the folder with every script and log in it; the result is not checked, so a
        // failed cleanup does not fail a test.
        gchar* argv[] = {const_cast<gchar*>("rm"), const_cast<gchar*>("-rf"), folder_.data(), nullptr};
        g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    }
    // A shell script with this body and mode.
    std::string program(const std::string& name, const std::string& body, int mode) {
        const std::string path = folder_ + "/" + name;
        const std::string text = "#!/bin/sh\n" + body + "\n";
        EXPECT_TRUE(g_file_set_contents(path.c_str(), text.c_str(), -1, nullptr));
        // The mode decides whether the script can be started at all: the NotExecutable row uses
        // 0644 and expects Permission denied.
        EXPECT_EQ(g_chmod(path.c_str(), mode), 0);
        return path;
    }
    std::string folder_;
    std::string proxy_;
};

TEST_F(SandboxCheckTest, UsableWhenBubblewrapRunsTheCommandInTheEnginesNamespaces) {
    const std::string log = folder_ + "/arguments";
    const std::string bwrap = program("bwrap", "printf '%s\\n' \"$@\" > " + log + "\nexit 0", 0755);
    const SandboxCheck check = checkSandbox(bwrap, proxy_);
    EXPECT_TRUE(check.usable);
    EXPECT_EQ(check.problem, "");
    gchar* text = nullptr;
    ASSERT_TRUE(g_file_get_contents(log.c_str(), &text, nullptr, nullptr));
    const std::string arguments = text;
    g_free(text);
    // The trailing newline makes each search match a whole argument line, not the start of a
    // longer argument.
    for (const char* flag : {"--unshare-pid\n", "--unshare-net\n", "--unshare-ipc\n", "--unshare-uts\n"})
        EXPECT_NE(arguments.find(flag), std::string::npos) << flag << " missing from:\n" << arguments;
}

struct FailureCase {
    const char* name;
    // The row with no body makes the test name a path inside the folder that is never created.
    const char* body;    // the stand-in's script; nullptr: there is no such file
    int mode;
    const char* reason;  // what the problem must say
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class SandboxCheckFailure : public SandboxCheckTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SandboxCheckFailure, IsNotUsableAndSaysWhy) {
    const FailureCase& c = GetParam();
    const std::string bwrap = c.body ? program("bwrap", c.body, c.mode) : folder_ + "/no-bwrap";
    const SandboxCheck check = checkSandbox(bwrap, proxy_);
    EXPECT_FALSE(check.usable);
    EXPECT_EQ(check.problem.rfind(bwrap, 0), 0u) << "names the program: " << check.problem;
    EXPECT_NE(check.problem.find(c.reason), std::string::npos) << check.problem;
}

// Each row's name becomes the test's name. In Crashes, $$ is the script's own shell, so the check
// sees death by signal 11 rather than an exit status; in Hangs, exec makes sleep the process the
// check waits on.
INSTANTIATE_TEST_SUITE_P(
    Bubblewrap, SandboxCheckFailure,
    ::testing::Values(
        FailureCase{"Missing", nullptr, 0, "cannot be run (No such file or directory)"},
        FailureCase{"NotExecutable", "exit 0", 0644, "cannot be run (Permission denied)"},
        FailureCase{"RefusesWithAReason",
                    "echo 'bwrap: No permissions to creating new namespace, likely because the kernel does not "
                    "allow non-privileged user namespaces' >&2\nexit 1",
                    0755, "refused to start: bwrap: No permissions to creating new namespace"},
        FailureCase{"RefusesSilently", "exit 3", 0755, "refused to start (exit status 3)"},
        FailureCase{"Crashes", "kill -SEGV $$", 0755, "(it ended with signal 11)"},
        FailureCase{"Hangs", "exec sleep 60", 0755, "did not finish within"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SandboxCheckTest, NotUsableWithoutTheDbusProxy) {
    const std::string bwrap = program("bwrap", "exit 0", 0755);
    // bwrap succeeds here, so the failure can only come from the proxy path, which does not exist.
    const SandboxCheck check = checkSandbox(bwrap, folder_ + "/no-proxy");
    EXPECT_FALSE(check.usable);
    EXPECT_NE(check.problem.find(folder_ + "/no-proxy cannot be run"), std::string::npos) << check.problem;
}

TEST(SandboxSwitch, OnlyAValueOtherThanZeroTurnsItOff) {
    struct Case {
        const char* value;
        bool off;
    };
    // Unset, empty and "0" all leave the sandbox on; any other text, such as "yes", turns it off.
    for (const Case& c : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"1", true}, Case{"yes", true}})
        EXPECT_EQ(sandboxTurnedOff(c.value), c.off) << (c.value ? c.value : "(unset)");
}

TEST(SandboxNotice, SaysPlainlyThatPagesRunWithoutTheSandboxAndWhy) {
    // The notice must carry the problem text it is given word for word.
    const std::string notice = sandboxNotice("/usr/bin/bwrap refused to start: no namespaces");
    EXPECT_NE(notice.find("Web pages run without the sandbox on this computer"), std::string::npos) << notice;
    EXPECT_NE(notice.find("/usr/bin/bwrap refused to start: no namespaces"), std::string::npos) << notice;
}

}  // namespace
}  // namespace tallpine::testing
