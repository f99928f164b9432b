/*
 * Turns a toolbar key into its action, slot number and no-page message, all read from the toolbar
 * table.
 */
#include "browser/navigation/toolbar_commands.h"

#include "browser/favorites/favorite_slots.h"

namespace tallpine {

ToolbarChoice toolbarChoice(std::string_view key) {
    const ToolbarEntry* entry = toolbarEntryAt(toolbarPosition(key));
    if (!entry) return {};
    if (entry->action == ToolbarAction::Favorite) {
        const FavoriteSlot* slot = favoriteSlotForButton(key);
        // A Favorite entry without a matching slot gives no action.
        return slot ? ToolbarChoice{ToolbarAction::Favorite, slot->number, {}} : ToolbarChoice{};
    }
    return {entry->action, 0, entry->noPageMessage};
}

}  // namespace tallpine
