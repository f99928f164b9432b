// Favourites folders shown in the web view, as pages of our own served under
// the "tallpine-favorites" scheme. Only folders inside the user's favourites
// folder are served.
#pragma once

#include <string>

namespace tallpine {

inline constexpr const char* kFavoritesScheme = "tallpine-favorites";

// The address of the page that shows a folder.
std::string favoritesFolderUri(const std::string& folderPath);

// Answers a request for one of those pages (a WebKitURISchemeRequest*). The
// executable registers the scheme when it starts the engine
// (engine_start.h); the program answers its requests with this.
void serveFavoritesPage(void* request);

}  // namespace tallpine
