// Favourites folders shown in the web view, as pages of our own served under
// the "tallpine-favorites" scheme. Only folders inside the user's favourites
// folder are served.
#pragma once

#include <string>

namespace tallpine {

inline constexpr const char* kFavoritesScheme = "tallpine-favorites";

// The address of the page that shows a folder.
std::string favoritesFolderUri(const std::string& folderPath);

// Registers the scheme with the engine's context (a WebKitWebContext*),
// once; later calls do nothing.
void registerFavoritesScheme(void* webContext);

}  // namespace tallpine
