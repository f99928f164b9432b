// What a click on a Toolbar1 entry does, chosen by the entry's key from the
// toolbar's table (browser/shell/toolbar_table.h). The favourite buttons run
// the use action of their slot, the same as its menu entry.
#pragma once

#include <string_view>

#include "browser/shell/toolbar_table.h"

namespace tallpine {

struct ToolbarChoice {
    ToolbarAction action = ToolbarAction::None;
    int slot = 0;                    // for Favorite: the slot, 1 to 10
    std::string_view noPageMessage;  // for Back and Forward
};

// The action for a clicked key; None for separators and unknown keys.
ToolbarChoice toolbarChoice(std::string_view key);

}  // namespace tallpine
