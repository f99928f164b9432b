// The executable opens the rest of the program as a module beside it. The
// success path is every end-to-end test (they start the real executable);
// here, what a missing module gives.
#include "platform/program_module.h"

#include <gtest/gtest.h>

#include <string>

namespace tallpine::testing {
namespace {

TEST(ProgramModule, MissingModuleIsReportedWithWhereItWasLookedFor) {
    // A test binary has no program module beside it.
    std::string error;
    EXPECT_EQ(openProgramModule("tallpine_run", error), nullptr);
    EXPECT_NE(error.find("libtallpine-ui.so not found beside /"), std::string::npos) << error;
}

}  // namespace
}  // namespace tallpine::testing
