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

// The module's libraries are searched first only when nothing is preloaded:
// a preloaded allocator or debugging library must see the module's calls
// too. Builds with a sanitizer always keep the usual order.
TEST(ProgramModule, ModuleFirstLookupOnlyWithoutPreloadedLibraries) {
    const bool clean = !kSanitizedBuild;
    struct Case {
        const char* ldPreload;
        bool preloadFile;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, false, clean},
        {"", false, clean},
        {"libjemalloc.so.2", false, false},
        {nullptr, true, false},
        {"", true, false},
        {"libjemalloc.so.2", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(looksUpInModuleFirst(c.ldPreload, c.preloadFile), c.expected)
            << (c.ldPreload ? c.ldPreload : "(unset)") << " / preload file " << c.preloadFile;
    }
}

}  // namespace
}  // namespace tallpine::testing
