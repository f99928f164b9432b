// The main button bar, Toolbar1, left to right, and its picture list.
#pragma once

#include <array>
#include <string_view>

namespace tallpine {

struct ToolbarEntry {
    std::string_view key;      // empty: a separator, which does nothing
    std::string_view tooltip;  // as the window opens; favourites replace theirs at load
    std::string_view picture;  // key into ImageList1
};

//                                       key        tooltip                   picture
inline constexpr std::array<ToolbarEntry, 23> kToolbar1{{
    {"back", "Back", "left"},
    {"forward", "Forward", "right"},
    {"stop", "Stop", "stop"},
    {"refresh", "Refresh", "refresh"},
    {"", "", ""},
    {"", "", ""},
    {"home", "Home", "home"},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"one", "My favorite site", "one"},
    {"two", "My 2nd favorite site", "two"},
    {"three", "My 3rd favorite site", "three"},
    {"four", "My 4th favorite site", "four"},
    {"five", "My 5th favorite site", "five"},
    {"six", "My 6th favorite site", "six"},
    {"seven", "My 7th favorite site", "seven"},
    {"eight", "My 8th favorite site", "eight"},
    {"nine", "My 9th favorite site", "nine"},
    {"ten", "My 10th favorite site", "ten"},
}};

// Favourite button n (1 to 10) is entry 13 + n, counted from 1.
inline constexpr int kFirstFavoriteEntry = 14;

// ImageList1: fifteen 32 x 32 pictures, in this order.
inline constexpr std::array<std::string_view, 15> kImageList1{
    "left", "right", "stop", "refresh", "home", "one", "two", "three",
    "four", "five", "six", "seven", "eight", "nine", "ten",
};

}  // namespace tallpine
