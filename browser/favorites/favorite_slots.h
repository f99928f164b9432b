// The ten favourite slots: everything that differs from one slot to the next,
// as one table; slot n's button is Toolbar1's entry kFirstFavoriteEntry + n - 1
// (browser/shell/toolbar_table.h). The use and edit actions (favorite_buttons_ui.cpp) look a
// slot up here and run the same code for every slot. The slot's settings key
// lives with the other keys (keys::favoriteSlot(n)).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tallpine {

struct FavoriteSlot {
    int number;                  // 1 to 10
    std::string_view useEntry;   // menu entry under "&Favorite Buttons"
    std::string_view editEntry;  // menu entry under "&Edit My Favorite Buttons"
    std::string_view caption;    // the same caption in both menus
    std::string_view emptyTooltip;  // the button's tooltip at load while the slot's key is absent
    std::string_view prompt;     // the edit box's prompt (ends with one blank)
    std::string_view title;      // the edit box's title (slot 3's "3rdd" is the program's own)
    std::string_view addedTail;  // follows "You added " + address once the slot is filled from the page
};

// clang-format off
//  n  use       edit     caption
//     load-time tooltip
//     edit prompt
//     edit title
//     confirmation tail
inline constexpr std::array<FavoriteSlot, 10> kFavoriteSlots{{
    {1, "mnuf1", "mnu1", "&1",
     "Click here to add current website to favorite #1",
     "Enter the URL of your favorite website ",
     "Enter the URL of your favorite website",
     " to favorite button 1.  To access the website in the future, simply click on button 1."},
    {2, "mnuf2", "mnu2", "&2",
     "Click here to add current website to favorite #2",
     "Enter the URL of your 2nd favorite website ",
     "Enter the URL of your 2nd favorite website",
     " to favorite button 2.  To access the website in the future, simply click on button 2."},
    {3, "mnuf3", "mnu3", "&3",
     "Click here to add current website to favorite #3",
     "Enter the URL of your 3rd favorite website ",
     "Enter the URL of your 3rdd favorite website",
     " to favorite button 3.  To access the website in the future, simply click on button 3."},
    {4, "mnuf4", "mnu4", "&4",
     "Click here to add current website to favorite #4",
     "Enter the URL of your 4th favorite website ",
     "Enter the URL of your 4th favorite website",
     " to favorite button 4.  To access the website in the future, simply click on button 4."},
    {5, "mnuf5", "mnu5", "&5",
     "Click here to add current website to favorite #5",
     "Enter the URL of your 5th favorite website ",
     "Enter the URL of your 5th favorite website",
     " to favorite button 5.  To access the website in the future, simply click on button 5."},
    {6, "mnuf6", "mnu6", "&6",
     "Click here to add current website to favorite #6",
     "Enter the URL of your 6th favorite website ",
     "Enter the URL of your 6th favorite website",
     " to favorite button 6.  To access the website in the future, simply click on button 6."},
    {7, "mnuf7", "mnu7", "&7",
     "Click here to add current website to favorite #7",
     "Enter the URL of your 7th favorite website ",
     "Enter the URL of your 7th favorite website",
     " to favorite button 7.  To access the website in the future, simply click on button 7."},
    {8, "mnuf8", "mnu8", "&8",
     "Click here to add current website to favorite #8",
     "Enter the URL of your 8th favorite website ",
     "Enter the URL of your 8th favorite website",
     " to favorite button 8.  To access the website in the future, simply click on button 8."},
    {9, "mnuf9", "mnu9", "&9",
     "Click here to add current website to favorite #9",
     "Enter the URL of your 9th favorite website ",
     "Enter the URL of your 9th favorite website",
     " to favorite button 9.  To access the website in the future, simply click on button 9."},
    {10, "mnuf10", "mnu10", "1&0",
     "Click here to add current website to favorite #10",
     "Enter the URL of your 10th favorite website ",
     "Enter the URL of your 10th favorite website",
     " to favorite button 10.  To access the website in the future, simply click on button 10."},
}};
// clang-format on

// Slot n (1 to 10); nullptr for any other number.
const FavoriteSlot* favoriteSlot(int n);
// The slot's button on Toolbar1: its place, counted from 1, and its key.
int favoriteButtonPosition(const FavoriteSlot& slot);
std::string_view favoriteButtonKey(const FavoriteSlot& slot);
// The slot whose toolbar button has this key; nullptr when none has.
const FavoriteSlot* favoriteSlotForButton(std::string_view buttonKey);

// The message shown once a slot has been filled from the page shown: the
// address as the web view reported it (possibly empty), then the slot's tail.
std::string favoriteAddedPrompt(const FavoriteSlot& slot, std::string_view address);
// Its title, from the page's title.
std::string favoriteAddedTitle(std::string_view pageTitle);

}  // namespace tallpine
