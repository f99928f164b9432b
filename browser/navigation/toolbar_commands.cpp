#include "browser/navigation/toolbar_commands.h"

#include "browser/favorites/favorite_slots.h"

namespace tallpine {

ToolbarChoice toolbarChoice(std::string_view key) {
    for (const ToolbarCommand& command : kToolbarCommands)
        if (command.key == key) return {command.action, 0, command.noPageMessage};
    if (const FavoriteSlot* slot = favoriteSlotForButton(key)) return {ToolbarAction::Favorite, slot->number, {}};
    return {};
}

}  // namespace tallpine
