// The toolbar extension as a real loadable module: the stand-in module of
// tests/extension records its calls in a file.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/toolbar_extension.h"
#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

namespace fs = std::filesystem;

std::string pointerText(const void* p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", p);
    return buffer;
}

class ExtensionModule : public BrowserFixture {
protected:
    void SetUp() override {
        char* dir = g_dir_make_tmp("tallpine-extension-XXXXXX", nullptr);
        ASSERT_NE(dir, nullptr);
        root = dir;
        g_free(dir);
        empty = root / "empty";
        fs::create_directories(empty);
        log = root / "calls.log";
        g_setenv("TALLPINE_TEST_EXTENSION_LOG", log.c_str(), true);
    }
    void TearDown() override {
        BrowserFixture::TearDown();
        g_unsetenv("TALLPINE_TEST_EXTENSION_LOG");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // The window looks the module up in these folders, in order.
    void searchIn(std::vector<std::string> folders) {
        extensionFactory = [folders] { return createToolbarExtension(folders); };
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path root, empty, log;
};

TEST_F(ExtensionModule, AttachAndEnableAtLoadDetachFirstAtUnload) {
    // The first folder has no module; the search goes on to the next.
    searchIn({empty.string(), TALLPINE_TEST_EXTENSION_DIR});
    std::vector<std::string> callsAtEnd;
    onEndProgram = [&] { callsAtEnd = calls(); };
    frmBrowser& w = show();

    // The window handed over the inner bar of UCmoreToolbar (its first
    // child) and the web view's engine object.
    ASSERT_FALSE(w.UCmoreToolbar.get_children().empty());
    ASSERT_EQ(w.UCmoreToolbar.get_children().front(), &w.UCmoreToolbarInner);
    const std::vector<std::string> atLoad{
        "attach " + pointerText(w.UCmoreToolbarInner.gobj()) + " " + pointerText(web.Application()),
        "enable 1",
    };
    EXPECT_EQ(calls(), atLoad);

    w.close();  // as the window manager's close button does
    pumpEvents();
    std::vector<std::string> expected = atLoad;
    expected.push_back("detach");
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(callsAtEnd, expected) << "Detach comes before the program ends";
    EXPECT_EQ(programEnded, 1);
}

// An extension may leave a button of its own, with handlers in its own code,
// in the bar after Detach. The bar then has to be destroyed while the module
// is still loaded: the other way round, destroying the bar ran the button's
// handler from a module that had already been unloaded, and the program
// crashed as it ended.
TEST_F(ExtensionModule, TheBarGoesBeforeTheModuleIsUnloaded) {
    searchIn({TALLPINE_TEST_EXTENSION_DIR});
    frmBrowser& w = show();
    const std::vector<Gtk::Widget*> items = w.UCmoreToolbarInner.get_children();
    ASSERT_EQ(items.size(), 1u) << "the probe puts one button into the bar it is given";
    auto* button = dynamic_cast<Gtk::ToolButton*>(items.front());
    ASSERT_NE(button, nullptr);
    g_signal_emit_by_name(button->gobj(), "clicked");
    w.close();
    pumpEvents();
    window.reset();  // the program's end: the window and everything it owns go
    pumpEvents();

    const std::vector<std::string> lines = calls();
    const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
    ASSERT_NE(at("clicked"), lines.end());
    ASSERT_NE(at("button destroyed"), lines.end()) << "the bar was never destroyed";
    ASSERT_NE(at("unloaded"), lines.end()) << "the module was never unloaded";
    EXPECT_LT(at("detach"), at("button destroyed"));
    EXPECT_LT(at("button destroyed"), at("unloaded"));
}

// Without the component the window opens as usual, whatever lies in the
// folders: nothing, or a file with the module's name that is no module.
struct MissingCase {
    const char* name;
    const char* contents;  // of a file with the module's name; nullptr: none
};

const MissingCase kMissingCases[] = {
    {"no_module", nullptr},
    {"not_a_module", "this is not a shared object\n"},
    {"empty_file", ""},
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingExtension : public ExtensionModule, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingExtension, TheWindowOpensNormally) {
    if (GetParam().contents) {
        std::ofstream out(empty / (std::string("{") + kToolbarExtensionClassId + "}.so"));
        out << GetParam().contents;
    }
    searchIn({empty.string()});
    frmBrowser& w = show();
    EXPECT_TRUE(w.get_visible());
    EXPECT_EQ(w.loadStepsRun, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}));
    EXPECT_TRUE(w.UCmoreToolbar.get_visible());
    w.close();
    pumpEvents();
    EXPECT_EQ(programEnded, 1);
    EXPECT_TRUE(calls().empty());
}

INSTANTIATE_TEST_SUITE_P(ExtensionModule, MissingExtension, ::testing::ValuesIn(kMissingCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ExtensionModule, ABrokenModuleInTheUsersFolderGivesWayToTheSystemOne) {
    std::ofstream(empty / (std::string("{") + kToolbarExtensionClassId + "}.so")) << "garbage";
    searchIn({empty.string(), TALLPINE_TEST_EXTENSION_DIR});
    show();
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1], "enable 1");
}

TEST(ToolbarExtensionSearchPath, UsersFolderFirst) {
    const std::vector<std::string> path = toolbarExtensionSearchPath();
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(fs::path(path[0]), fs::path(g_get_user_data_dir()) / "tallpine" / "extensions");
    EXPECT_FALSE(path[1].empty());
}

}  // namespace
}  // namespace tallpine::testing
