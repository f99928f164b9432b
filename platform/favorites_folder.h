// The user's favourites folder, $XDG_DATA_HOME/favorites (by default
// ~/.local/share/favorites). Each favourite is an Internet Shortcut file,
// "Name.url", holding an [InternetShortcut] section with a URL= line, the
// form other browsers and tools import; sub-folders group them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tallpine {

// The folder, created (owner only) when it does not exist yet.
std::string favoritesFolder();

struct FavoriteEntry {
    std::string name;  // file name without ".url", or the folder's name
    std::string path;  // full path
    bool isFolder = false;
    std::string url;   // the shortcut's address; empty for a folder
};

// Sub-folders first, then shortcuts, each sorted by name. Hidden entries and
// files that are not shortcuts are left out.
std::vector<FavoriteEntry> listFavorites(const std::string& folder);

// The address in a shortcut file's text; empty when it has none.
std::string shortcutUrl(const std::string& fileText);
// A shortcut file's text for an address.
std::string shortcutText(const std::string& url);

// A name made safe as a favourite's file name by the program's one rule
// (safeFileName in platform/core/file_names.h): no path separators, control
// or reserved characters, no leading dot, at most 200 bytes (whole UTF-8
// characters); "Favorite" when nothing is left.
std::string safeFavoriteName(const std::string& name);

struct WriteResult {
    bool ok = false;
    std::string path;   // the file written
    std::string error;  // why not, when !ok
};
// Files a favourite atomically in the folder. A favourite of the same name
// with another address is never overwritten: the new one gets " (2)", " (3)"
// ... behind its name. The same name with the same address is rewritten.
WriteResult writeFavorite(const std::string& folder, const std::string& name, const std::string& url);

// The page that shows a favourites folder: each shortcut a link to its
// address, each sub-folder a link into it (folderLink gives that link).
// Addresses other than http, https, ftp and file are shown, not linked.
std::string favoritesPageHtml(const std::string& title, const std::vector<FavoriteEntry>& entries,
                              const std::string& parentLink, std::string (*folderLink)(const std::string& path));

}  // namespace tallpine
