// What a click on a Toolbar1 entry does, chosen by the entry's key. The
// favourite buttons ("one" to "ten") come from the favourite slot table, so
// each runs the use action of its slot, the same as its menu entry.
#pragma once

#include <array>
#include <string_view>

namespace tallpine {

enum class ToolbarAction { None, Back, Forward, Stop, Refresh, Home, Favorite };

struct ToolbarCommand {
    std::string_view key;            // the entry's key, compared exactly
    ToolbarAction action;
    std::string_view noPageMessage;  // shown when there is no page that way; empty: no message
};

//                                            key        action                  message when the history ends there
inline constexpr std::array<ToolbarCommand, 5> kToolbarCommands{{
    {"back", ToolbarAction::Back, "You're as back as you're gonna get!"},
    {"forward", ToolbarAction::Forward, "You're as foward as you're gonna get!"},
    {"stop", ToolbarAction::Stop, ""},
    {"refresh", ToolbarAction::Refresh, ""},
    {"home", ToolbarAction::Home, ""},
}};

// The title of the back and forward messages.

struct ToolbarChoice {
    ToolbarAction action = ToolbarAction::None;
    int slot = 0;                    // for Favorite: the slot, 1 to 10
    std::string_view noPageMessage;  // for Back and Forward
};

// The action for a clicked key; None for separators and unknown keys.
ToolbarChoice toolbarChoice(std::string_view key);

}  // namespace tallpine
