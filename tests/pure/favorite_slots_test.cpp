// The favourite slot table against the texts the user sees, row by row, and
// the confirmation message built from it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "browser/favorites/favorite_slots.h"
#include "browser/shell/toolbar_table.h"
#include "settings/keys.h"

namespace tallpine {
namespace {

// One favourite slot as the user meets it: the slot number, its two menu entry names, its caption,
// its toolbar button key and 1-based position, its settings key, and the four texts it shows.
struct SlotCase {
    const char* name;
    int n;
    const char* useEntry;
    const char* editEntry;
    const char* caption;
    const char* buttonKey;
    int buttonPosition;
    const char* key;
    const char* emptyTooltip;
    const char* prompt;
    const char* title;
    const char* tail;
};
// Rows print as their names in test output.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

// Written out in full, not derived, so that a slip in any one row shows.
const SlotCase kSlotCases[] = {
    {"slot1", 1, "mnuf1", "mnu1", "&1", "one", 14, "Address1",
     "Click here to add current website to favorite #1",
     "Enter the URL of your favorite website ",
     "Enter the URL of your favorite website",
     " to favorite button 1.  To access the website in the future, simply click on button 1."},
    {"slot2", 2, "mnuf2", "mnu2", "&2", "two", 15, "Address2",
     "Click here to add current website to favorite #2",
     "Enter the URL of your 2nd favorite website ",
     "Enter the URL of your 2nd favorite website",
     " to favorite button 2.  To access the website in the future, simply click on button 2."},
    {"slot3", 3, "mnuf3", "mnu3", "&3", "three", 16, "Address3",
     "Click here to add current website to favorite #3",
     "Enter the URL of your 3rd favorite website ",
     "Enter the URL of your 3rdd favorite website",
     " to favorite button 3.  To access the website in the future, simply click on button 3."},
    {"slot4", 4, "mnuf4", "mnu4", "&4", "four", 17, "Address4",
     "Click here to add current website to favorite #4",
     "Enter the URL of your 4th favorite website ",
     "Enter the URL of your 4th favorite website",
     " to favorite button 4.  To access the website in the future, simply click on button 4."},
    {"slot5", 5, "mnuf5", "mnu5", "&5", "five", 18, "Address5",
     "Click here to add current website to favorite #5",
     "Enter the URL of your 5th favorite website ",
     "Enter the URL of your 5th favorite website",
     " to favorite button 5.  To access the website in the future, simply click on button 5."},
    {"slot6", 6, "mnuf6", "mnu6", "&6", "six", 19, "Address6",
     "Click here to add current website to favorite #6",
     "Enter the URL of your 6th favorite website ",
     "Enter the URL of your 6th favorite website",
     " to favorite button 6.  To access the website in the future, simply click on button 6."},
    {"slot7", 7, "mnuf7", "mnu7", "&7", "seven", 20, "Address7",
     "Click here to add current website to favorite #7",
     "Enter the URL of your 7th favorite website ",
     "Enter the URL of your 7th favorite website",
     " to favorite button 7.  To access the website in the future, simply click on button 7."},
    {"slot8", 8, "mnuf8", "mnu8", "&8", "eight", 21, "Address8",
     "Click here to add current website to favorite #8",
     "Enter the URL of your 8th favorite website ",
     "Enter the URL of your 8th favorite website",
     " to favorite button 8.  To access the website in the future, simply click on button 8."},
    {"slot9", 9, "mnuf9", "mnu9", "&9", "nine", 22, "Address9",
     "Click here to add current website to favorite #9",
     "Enter the URL of your 9th favorite website ",
     "Enter the URL of your 9th favorite website",
     " to favorite button 9.  To access the website in the future, simply click on button 9."},
    {"slot10", 10, "mnuf10", "mnu10", "1&0", "ten", 23, "Address10",
     "Click here to add current website to favorite #10",
     "Enter the URL of your 10th favorite website ",
     "Enter the URL of your 10th favorite website",
     " to favorite button 10.  To access the website in the future, simply click on button 10."},
};

class FavoriteSlotTexts : public ::testing::TestWithParam<SlotCase> {};

TEST_P(FavoriteSlotTexts, RowMatchesTheTextsShown) {
    const SlotCase& c = GetParam();
    // favoriteSlot gives a pointer to the slot's row, or nullptr; the ASSERT keeps the field
    // checks below from reading through null.
    const FavoriteSlot* slot = favoriteSlot(c.n);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->number, c.n);
    EXPECT_EQ(slot->useEntry, c.useEntry);
    EXPECT_EQ(slot->editEntry, c.editEntry);
    EXPECT_EQ(slot->caption, c.caption);
    // Key and position come from functions of the slot, not from stored fields. The table pins
    // them down: slot 1 is "one" at 14 and slot 10 is "ten" at 23, one place further for each
    // slot.
    EXPECT_EQ(favoriteButtonKey(*slot), c.buttonKey);
    EXPECT_EQ(favoriteButtonPosition(*slot), c.buttonPosition);
    EXPECT_EQ(slot->emptyTooltip, c.emptyTooltip);
    EXPECT_EQ(slot->prompt, c.prompt);
    EXPECT_EQ(slot->title, c.title);
    // The tail begins with a blank and has two blanks after the first full stop, so it can be
    // appended straight after an address.
    EXPECT_EQ(slot->addedTail, c.tail);
}

TEST_P(FavoriteSlotTexts, ButtonKeyLeadsBackToTheSlotAndSitsAtItsToolbarPosition) {
    const SlotCase& c = GetParam();
    // The reverse lookup, from a button key back to its slot, must land on the same number that
    // the forward lookup started from.
    const FavoriteSlot* slot = favoriteSlotForButton(c.buttonKey);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->number, c.n);
    // The toolbar's own table must put the same key at the same place.
    EXPECT_EQ(kToolbar1.at(static_cast<std::size_t>(c.buttonPosition - 1)).key, c.buttonKey);
}

TEST_P(FavoriteSlotTexts, SlotIsStoredUnderItsOwnKey) {
    const SlotCase& c = GetParam();
    // All ten slots live in the "Home" section, each under its own key from "Address1" to
    // "Address10".
    EXPECT_EQ(keys::favoriteSlot(c.n).section, "Home");
    EXPECT_EQ(keys::favoriteSlot(c.n).key, c.key);
}

TEST_P(FavoriteSlotTexts, AddedMessageIsYouAddedTheAddressAndTheTail) {
    const SlotCase& c = GetParam();
    // The prompt is "You added " followed by the address and then the slot's tail, with no
    // separator added between them.
    EXPECT_EQ(favoriteAddedPrompt(*favoriteSlot(c.n), "http://nba.example/"),
              std::string("You added http://nba.example/") + c.tail);
    // With no page address the tail follows "You added " directly.
    EXPECT_EQ(favoriteAddedPrompt(*favoriteSlot(c.n), ""), std::string("You added ") + c.tail);
}

// Names each case after its row, for example
// Slots/FavoriteSlotTexts.RowMatchesTheTextsShown/slot3.
INSTANTIATE_TEST_SUITE_P(Slots, FavoriteSlotTexts, ::testing::ValuesIn(kSlotCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FavoriteSlotLookup, NumbersAndKeysOutsideTheTenFindNoSlot) {
    // Only numbers 1 to 10 name a slot; zero, negatives and numbers above ten give nullptr.
    for (int n : {-1, 0, 11, 100}) EXPECT_EQ(favoriteSlot(n), nullptr) << n;
    // Button keys are matched exactly: the empty key, a changed case, a leading blank and other
    // toolbar keys ("back", "home") find no slot.
    for (const char* key : {"", "One", "ONE", "eleven", "back", "home", " one"})
        EXPECT_EQ(favoriteSlotForButton(key), nullptr) << key;
}

TEST(FavoriteAddedTitle, IsThePageTitleAndTheFixedEnding) {
    EXPECT_EQ(favoriteAddedTitle("NBA.com"), "NBA.com was added to your favorites");
    // With an empty title the fixed ending is returned alone, still starting with its blank.
    EXPECT_EQ(favoriteAddedTitle(""), " was added to your favorites");
}

}  // namespace
}  // namespace tallpine
