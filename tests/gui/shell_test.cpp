#include <gtest/gtest.h>

#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

using Shell = BrowserFixture;

TEST_F(Shell, LoadStepRunsItsStepsInOrderAndNavigatesNowhere) {
    frmBrowser& w = load();
    EXPECT_EQ(w.loadStepsRun, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}));
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_TRUE(w.firstActivation);
    EXPECT_EQ(shell.helpersCreated, 1);
    EXPECT_EQ(extensionCalls, (std::vector<std::string>{"Attach", "Enable 1"}));
}

}  // namespace
}  // namespace tallpine::testing
