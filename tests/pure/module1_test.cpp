#include "platform/core/module1.h"

#include <gtest/gtest.h>

#include <vector>

namespace tallpine {
namespace {

// Appends an item of the given total count (count field included).
void addItem(std::vector<std::uint8_t>& list, int count) {
    list.push_back(static_cast<std::uint8_t>(count & 0xff));
    list.push_back(static_cast<std::uint8_t>(count >> 8));
    list.insert(list.end(), static_cast<std::size_t>(count - 2), 'x');
}
std::vector<std::uint8_t> listOf(std::vector<int> counts) {
    std::vector<std::uint8_t> list;
    for (int c : counts) addItem(list, c);
    list.push_back(0);
    list.push_back(0);
    return list;
}

struct SizeCase {
    const char* name;
    std::vector<int> counts;
    int expected;
};

const SizeCase kSizeCases[] = {
    {"empty_list", {}, 2},
    {"one_item_of_20", {20}, 22},
    {"three_items", {20, 4, 100}, 126},
    {"exactly_the_largest", {32765}, 32767},
    {"final_two_overflows", {32766}, 0},
    {"running_total_overflows", {30000, 3000}, 0},
};

class ItemListSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ItemListSize, MeasuresTheWholeList) {
    const std::vector<std::uint8_t> list = listOf(GetParam().counts);
    EXPECT_EQ(ItemListByteSize(list.data()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Module1, ItemListSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Module1, NullAddressGivesZero) {
    EXPECT_EQ(ItemListByteSize(nullptr), 0);
    EXPECT_EQ(ItemCount(nullptr), 0);
    EXPECT_EQ(NextItem(nullptr), nullptr);
}

TEST(Module1, StepsFromItemToItemAndStopsAtTheTerminator) {
    const std::vector<std::uint8_t> list = listOf({5, 7});
    const void* first = list.data();
    EXPECT_EQ(ItemCount(first), 5);
    const void* second = NextItem(first);
    EXPECT_EQ(second, list.data() + 5);
    EXPECT_EQ(ItemCount(second), 7);
    const void* end = NextItem(second);
    EXPECT_EQ(ItemCount(end), 0);
    EXPECT_EQ(NextItem(end), nullptr);
}

TEST(Module1, FolderPathRoundTripsThroughTheList) {
    for (const std::string path : {"/root/.local/share/favorites", "/home/ann/My Favorites/Ba\xc3\xb1os", "/"}) {
        const std::vector<std::uint8_t> list = itemListFromPath(path);
        EXPECT_EQ(ItemListByteSize(list.data()), static_cast<int>(list.size())) << path;
        EXPECT_EQ(pathFromItemList(list.data(), list.size()), path);
    }
    // One item per component, each counted with its own count field.
    const std::vector<std::uint8_t> list = itemListFromPath("/ab/c");
    EXPECT_EQ(list, (std::vector<std::uint8_t>{4, 0, 'a', 'b', 3, 0, 'c', 0, 0}));
}

struct BadListCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

const BadListCase kBadLists[] = {
    {"no_terminator", {4, 0, 'a', 'b'}},
    {"item_past_the_end", {9, 0, 'a', 0, 0}},
    {"count_below_three", {2, 0, 0, 0}},
    {"dot_dot_component", {4, 0, '.', '.', 0, 0}},
    {"slash_inside_component", {5, 0, 'a', '/', 'b', 0, 0}},
    {"nul_inside_component", {4, 0, 'a', 0, 0, 0}},
    {"too_short", {0}},
};

class BadItemList : public ::testing::TestWithParam<BadListCase> {};

TEST_P(BadItemList, NamesNoFolder) {
    const auto& bytes = GetParam().bytes;
    EXPECT_EQ(pathFromItemList(bytes.data(), bytes.size()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Module1, BadItemList, ::testing::ValuesIn(kBadLists),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine
