/*
 * Lets the user file the current page as a favourite: the dialog is asked for a name and a folder,
 * and writeFavorite stores the shortcut. A failed write asks again, with the reason, until a write
 * succeeds or the user cancels.
 */
#include "platform/favorites_helper.h"

#include <glib.h>

#include <algorithm>

#include "platform/favorites_folder.h"

namespace tallpine {

FavoritesHelper::FavoritesHelper(std::string root, std::unique_ptr<FavoriteDialog> dialog)
    : root_(std::move(root)), dialog_(std::move(dialog)) {}

// Each folder's sub-folders are inserted straight after it, so the list comes out depth first:
// root holding A and B, with A holding A1, gives root, A, A1, B. Once 500 folders are known no
// more are opened, and the list is cut to 500.
std::vector<std::string> FavoritesHelper::foldersUnder(const std::string& root) {
    std::vector<std::string> out{root};
    constexpr std::size_t kMaxFolders = 500;
    for (std::size_t i = 0; i < out.size() && out.size() < kMaxFolders; ++i) {
        std::vector<std::string> children;
        for (const FavoriteEntry& e : listFavorites(out[i]))
            if (e.isFolder) children.push_back(e.path);
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, children.begin(), children.end());
    }
    if (out.size() > kMaxFolders) out.resize(kMaxFolders);
    return out;
}

void FavoritesHelper::AddFavorite(const std::string& url, const std::string& title) {
    const std::vector<std::string> folders = foldersUnder(root_);
    std::string proposal = title.empty() ? url : title;
    std::string error;
    while (true) {
        const std::optional<FavoriteChoice> choice = dialog_->ask(proposal, url, folders, error);
        if (!choice) return;
        // Only the folders offered can be chosen.
        const std::string folder =
            std::find(folders.begin(), folders.end(), choice->folder) != folders.end() ? choice->folder : root_;
        const WriteResult result = writeFavorite(folder, choice->name, url);
        if (result.ok) return;
        // The next attempt proposes the name the user chose and shows where and why the write
        // failed.
        proposal = choice->name;
        error = "The favorite could not be saved to " + result.path + ": " + result.error;
    }
}

}  // namespace tallpine
