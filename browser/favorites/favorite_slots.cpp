/*
 * Maps favourite slots to and from their Toolbar1 entries and builds the message shown once a slot
 * is filled from the page.
 */
#include "browser/favorites/favorite_slots.h"

#include "browser/shell/toolbar_table.h"

namespace tallpine {

const FavoriteSlot* favoriteSlot(int n) {
    // Slot n sits at index n - 1, so 0, negative numbers and anything past the table's size give
    // nullptr.
    if (n < 1 || n > static_cast<int>(kFavoriteSlots.size())) return nullptr;
    return &kFavoriteSlots[static_cast<std::size_t>(n - 1)];
}

// Slot 1 is kFirstFavoriteEntry itself, and slot 10 is nine entries further on.
int favoriteButtonPosition(const FavoriteSlot& slot) { return kFirstFavoriteEntry + slot.number - 1; }

std::string_view favoriteButtonKey(const FavoriteSlot& slot) {
    const ToolbarEntry* entry = toolbarEntryAt(favoriteButtonPosition(slot));
    return entry ? entry->key : std::string_view();
}

const FavoriteSlot* favoriteSlotForButton(std::string_view buttonKey) {
    const ToolbarEntry* entry = toolbarEntryAt(toolbarPosition(buttonKey));
    if (!entry || entry->action != ToolbarAction::Favorite) return nullptr;
    // Turns the entry's position back into a slot number. For example, position
    // kFirstFavoriteEntry + 2 gives slot 3. Only entries marked Favorite get this far.
    return favoriteSlot(toolbarPosition(buttonKey) - kFirstFavoriteEntry + 1);
}

std::string favoriteAddedPrompt(const FavoriteSlot& slot, std::string_view address) {
    std::string prompt = "You added ";
    prompt += address;
    prompt += slot.addedTail;
    return prompt;
}

std::string favoriteAddedTitle(std::string_view pageTitle) {
    return std::string(pageTitle) + " was added to your favorites";
}

}  // namespace tallpine
