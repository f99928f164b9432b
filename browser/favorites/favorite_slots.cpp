#include "browser/favorites/favorite_slots.h"

namespace tallpine {

const FavoriteSlot* favoriteSlot(int n) {
    if (n < 1 || n > static_cast<int>(kFavoriteSlots.size())) return nullptr;
    return &kFavoriteSlots[static_cast<std::size_t>(n - 1)];
}

const FavoriteSlot* favoriteSlotForButton(std::string_view buttonKey) {
    for (const FavoriteSlot& slot : kFavoriteSlots)
        if (slot.buttonKey == buttonKey) return &slot;
    return nullptr;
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
