// The main button bar, Toolbar1, left to right: one row per entry, used by
// the bar itself (its buttons, pictures, tooltips and accessible names), by
// the click handler (toolbar_commands.h), by the favourite slots (slot n is
// button kFirstFavoriteEntry + n - 1) and by the keyboard shortcuts that
// stand for a button. Start reading at kToolbar1.
#pragma once

#include <array>
#include <string_view>

namespace tallpine {

enum class ToolbarAction { None, Back, Forward, Stop, Refresh, Home, Favorite };

struct ToolbarEntry {
    std::string_view key;            // empty: a separator, which does nothing
    std::string_view picture;        // its picture in ImageList1
    std::string_view tooltip;        // as the window opens; favourites replace theirs at load
    ToolbarAction action;            // what a click does
    std::string_view noPageMessage;  // shown when there is no page that way; empty: no message
};

constexpr ToolbarEntry kSeparator{"", "", "", ToolbarAction::None, ""};

// clang-format off
//                                        key        picture    tooltip                 action                    message when the history ends there
inline constexpr std::array<ToolbarEntry, 23> kToolbar1{{
    {"back",    "left",    "Back",                 ToolbarAction::Back,     "You're as back as you're gonna get!"},
    {"forward", "right",   "Forward",              ToolbarAction::Forward,  "You're as foward as you're gonna get!"},
    {"stop",    "stop",    "Stop",                 ToolbarAction::Stop,     ""},
    {"refresh", "refresh", "Refresh",              ToolbarAction::Refresh,  ""},
    kSeparator,
    kSeparator,
    {"home",    "home",    "Home",                 ToolbarAction::Home,     ""},
    kSeparator,
    kSeparator,
    kSeparator,
    kSeparator,
    kSeparator,
    kSeparator,
    {"one",     "one",     "My favorite site",     ToolbarAction::Favorite, ""},
    {"two",     "two",     "My 2nd favorite site", ToolbarAction::Favorite, ""},
    {"three",   "three",   "My 3rd favorite site", ToolbarAction::Favorite, ""},
    {"four",    "four",    "My 4th favorite site", ToolbarAction::Favorite, ""},
    {"five",    "five",    "My 5th favorite site", ToolbarAction::Favorite, ""},
    {"six",     "six",     "My 6th favorite site", ToolbarAction::Favorite, ""},
    {"seven",   "seven",   "My 7th favorite site", ToolbarAction::Favorite, ""},
    {"eight",   "eight",   "My 8th favorite site", ToolbarAction::Favorite, ""},
    {"nine",    "nine",    "My 9th favorite site", ToolbarAction::Favorite, ""},
    {"ten",     "ten",     "My 10th favorite site", ToolbarAction::Favorite, ""},
}};
// clang-format on

// Favourite button n (1 to 10) is entry kFirstFavoriteEntry + n - 1,
// counted from 1.
inline constexpr int kFirstFavoriteEntry = 14;

// The entry at a position counted from 1; nullptr outside the bar.
constexpr const ToolbarEntry* toolbarEntryAt(int position) {
    if (position < 1 || position > static_cast<int>(kToolbar1.size())) return nullptr;
    return &kToolbar1[static_cast<std::size_t>(position - 1)];
}

// The position, counted from 1, of the entry with this key; 0 when none has it.
constexpr int toolbarPosition(std::string_view key) {
    if (key.empty()) return 0;
    for (std::size_t i = 0; i < kToolbar1.size(); ++i)
        if (kToolbar1[i].key == key) return static_cast<int>(i) + 1;
    return 0;
}

// The key of the first entry with this action (Back, Forward, Stop, Refresh,
// Home); empty for None and Favorite.
constexpr std::string_view toolbarKeyFor(ToolbarAction action) {
    if (action == ToolbarAction::None || action == ToolbarAction::Favorite) return {};
    for (const ToolbarEntry& entry : kToolbar1)
        if (entry.action == action) return entry.key;
    return {};
}

}  // namespace tallpine
