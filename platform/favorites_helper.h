// Filing a new favourite, as the desktop shell would: a dialog of its own
// asks for the name (proposed from the page title, or the address when the
// title is empty) and the folder, then one shortcut file is written.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace tallpine {

struct FavoriteChoice {
    std::string name;
    std::string folder;
};

// The dialog: the proposal, the address being filed, the folders to choose
// from (the favourites folder first) and, after a failed attempt, why it
// failed. Nothing means Cancel.
class FavoriteDialog {
public:
    virtual ~FavoriteDialog() = default;
    virtual std::optional<FavoriteChoice> ask(const std::string& proposedName, const std::string& url,
                                              const std::vector<std::string>& folders, const std::string& error) = 0;
};

class FavoritesHelper final : public ShellUIHelper {
public:
    FavoritesHelper(std::string root, std::unique_ptr<FavoriteDialog> dialog);
    void AddFavorite(const std::string& url, const std::string& title) override;

    // The favourites folder and its sub-folders, depth first.
    static std::vector<std::string> foldersUnder(const std::string& root);

private:
    std::string root_;
    std::unique_ptr<FavoriteDialog> dialog_;
};

// The GTK dialog, modal over the program's active window.
std::unique_ptr<FavoriteDialog> createGtkFavoriteDialog();

}  // namespace tallpine
