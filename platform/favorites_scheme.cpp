/*
 * Serves the pages of the favourites scheme. The folder in the request's path is resolved with
 * realpath and served only if it lies inside the resolved favourites folder; otherwise the request
 * ends with an error. Sub-folder links and the parent link are built with favoritesFolderUri, so
 * every page leads only to more pages of this scheme.
 */
#include "platform/favorites_scheme.h"

#include <webkit2/webkit2.h>

#include <cstdlib>

#include "platform/favorites_folder.h"
#include "platform/gobject_ptr.h"

namespace tallpine {

namespace {

// Resolves symbolic links and "..", so a path cannot reach outside the root by either. Empty when
// the path does not exist.
std::string canonical(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string out(resolved);
    std::free(resolved);
    return out;
}

// The '/' test keeps "/x/favoritesold" from counting as inside "/x/favorites". An empty root
// contains nothing.
bool inside(const std::string& path, const std::string& root) {
    return !root.empty() && (path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                                              path[root.size()] == '/'));
}

std::string linkTo(const std::string& path) { return favoritesFolderUri(path); }

void fail(WebKitURISchemeRequest* request, const char* message) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// The page and its stream are handed to the engine; our references to both are dropped afterwards.
void serveFolder(WebKitURISchemeRequest* request) {
    const char* rawPath = webkit_uri_scheme_request_get_path(request);
    GCharPtr unescaped(g_uri_unescape_string(rawPath ? rawPath : "", nullptr));
    const std::string root = canonical(favoritesFolder());
    const std::string folder = canonical(unescaped ? unescaped.get() : "");
    if (!inside(folder, root)) {
        fail(request, "Only the favorites folder can be shown here.");
        return;
    }
    GCharPtr base(g_path_get_basename(folder.c_str()));
    const std::string title = folder == root ? "Favorites" : std::string("Favorites - ") + base.get();
    std::string parent;
    if (folder != root) {
        GCharPtr dir(g_path_get_dirname(folder.c_str()));
        parent = favoritesFolderUri(dir.get());
    }
    const std::string html = favoritesPageHtml(title, listFavorites(folder), parent, &linkTo);
    GBytes* bytes = g_bytes_new(html.data(), html.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(html.size()), "text/html");
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace

void serveFavoritesPage(void* request) { serveFolder(static_cast<WebKitURISchemeRequest*>(request)); }

std::string favoritesFolderUri(const std::string& folderPath) {
    GCharPtr escaped(g_uri_escape_string(folderPath.c_str(), "/", FALSE));
    return std::string(kFavoritesScheme) + "://" + escaped.get();
}

}  // namespace tallpine
