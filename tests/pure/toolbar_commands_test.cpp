// Which action each Toolbar1 key chooses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "browser/navigation/toolbar_commands.h"
#include "browser/shell/toolbar_table.h"

namespace tallpine {
namespace {

struct KeyCase {
    const char* name;
    const char* key;
    ToolbarAction action;
    int slot;
    const char* message;
};
// Rows print as their names in test output.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const KeyCase kKeyCases[] = {
    {"back", "back", ToolbarAction::Back, 0, "You're as back as you're gonna get!"},
    {"forward", "forward", ToolbarAction::Forward, 0, "You're as foward as you're gonna get!"},
    {"stop", "stop", ToolbarAction::Stop, 0, ""},
    {"refresh", "refresh", ToolbarAction::Refresh, 0, ""},
    {"home", "home", ToolbarAction::Home, 0, ""},
    {"one", "one", ToolbarAction::Favorite, 1, ""},
    {"five", "five", ToolbarAction::Favorite, 5, ""},
    {"ten", "ten", ToolbarAction::Favorite, 10, ""},
    {"separator", "", ToolbarAction::None, 0, ""},
    {"unknownKey", "left", ToolbarAction::None, 0, ""},
    {"keysAreCaseSensitive", "Back", ToolbarAction::None, 0, ""},
    {"noTrimming", "home ", ToolbarAction::None, 0, ""},
};

class ToolbarKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ToolbarKeys, ChooseTheirAction) {
    const KeyCase& c = GetParam();
    const ToolbarChoice choice = toolbarChoice(c.key);
    EXPECT_EQ(choice.action, c.action);
    EXPECT_EQ(choice.slot, c.slot);
    EXPECT_EQ(choice.noPageMessage, c.message);
}

INSTANTIATE_TEST_SUITE_P(Keys, ToolbarKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ToolbarKeys, EveryEntryOfTheBarHasAnActionExactlyWhenItHasAKey) {
    for (const ToolbarEntry& entry : kToolbar1) {
        const ToolbarChoice choice = toolbarChoice(entry.key);
        EXPECT_EQ(choice.action == ToolbarAction::None, entry.key.empty()) << entry.key;
    }
}

// The shortcuts and the favourite slots reach the buttons through the table:
// each action that a key stands for has exactly one button.
TEST(ToolbarTable, EachButtonActionHasOneKeyAndEachFavoriteSlotOneButton) {
    for (ToolbarAction action :
         {ToolbarAction::Back, ToolbarAction::Forward, ToolbarAction::Stop, ToolbarAction::Refresh, ToolbarAction::Home}) {
        const std::string_view key = toolbarKeyFor(action);
        ASSERT_FALSE(key.empty());
        EXPECT_EQ(toolbarChoice(key).action, action) << key;
    }
    EXPECT_TRUE(toolbarKeyFor(ToolbarAction::None).empty());
    EXPECT_TRUE(toolbarKeyFor(ToolbarAction::Favorite).empty());
    int favorites = 0;
    for (const ToolbarEntry& entry : kToolbar1) {
        if (entry.action != ToolbarAction::Favorite) continue;
        ++favorites;
        EXPECT_EQ(toolbarPosition(entry.key), kFirstFavoriteEntry + favorites - 1) << entry.key;
        EXPECT_EQ(toolbarChoice(entry.key).slot, favorites) << entry.key;
    }
    EXPECT_EQ(favorites, 10);
    EXPECT_EQ(toolbarEntryAt(0), nullptr);
    EXPECT_EQ(toolbarEntryAt(24), nullptr);
}

}  // namespace
}  // namespace tallpine
