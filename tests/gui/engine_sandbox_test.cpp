// The engine as every test here starts it (startEngine) runs its page
// processes in its sandbox wherever the sandbox can start: so the tests of
// downloads, Save, Print Preview, the favourites pages and the stopped page
// all run inside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "platform/engine_start.h"
#include "platform/sandbox_check.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/web_processes.h"

namespace tallpine::testing {
namespace {

TEST(EngineSandbox, PageProcessesOfTheTestsRunUnderBubblewrap) {
    const SandboxCheck check = checkSandbox();
    const StartedEngine engine = startEngine();
    const bool sandboxed = engine.sandboxed;
    const std::string notice = engine.sandboxNotice;
    std::unique_ptr<WebView> web = createWebKitWebView(engine);
    if (!check.usable) {
        EXPECT_FALSE(sandboxed);
        EXPECT_NE(notice.find(check.problem), std::string::npos) << notice;
        GTEST_SKIP() << "the sandbox cannot start on this machine: " << check.problem;
    }
    EXPECT_TRUE(sandboxed);
    EXPECT_EQ(notice, "");
    // The view's page process starts at once, before any page.
    std::vector<pid_t> pages;
    ASSERT_TRUE(pumpUntil([&] { return !(pages = webProcessesOf(::getpid())).empty(); }, std::chrono::seconds(20)))
        << "no page process";
    for (const pid_t page : pages) {
        EXPECT_EQ(commandNameOf(parentOf(page)), "bwrap") << "page process " << page;
        EXPECT_NE(parentOf(page), ::getpid());
    }
}

}  // namespace
}  // namespace tallpine::testing
