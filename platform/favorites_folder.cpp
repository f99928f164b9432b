/*
 * Reads and writes the favourites folder on disk and renders one folder as an HTML page. Each
 * favourite is a small text file whose address sits on a URL= line under an [InternetShortcut]
 * header: shortcutText writes that form and shortcutUrl reads it back, and writeFavorite compares
 * the two to decide whether an existing file may be replaced. listFavorites turns one directory
 * into entries, which favoritesPageHtml renders, escaping every piece of text it puts into the
 * page.
 */
#include "platform/favorites_folder.h"

#include "platform/core/html_escape.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>

#include "platform/core/file_names.h"
#include "platform/gobject_ptr.h"

namespace tallpine {

namespace {

bool linkable(const std::string& url) {
    GCharPtr scheme(g_uri_parse_scheme(url.c_str()));
    if (!scheme) return false;
    std::string lower = scheme.get();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return g_ascii_tolower(c); });
    return lower == "http" || lower == "https" || lower == "ftp" || lower == "file";
}

// Copies the whole file into text; the buffer GLib allocated is freed by GCharPtr once copied.
// False, with text untouched, when the file cannot be read.
bool readText(const std::string& path, std::string& text) {
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) return false;
    GCharPtr owned(contents);
    text.assign(contents, length);
    return true;
}

}  // namespace

std::string favoritesFolder() {
    GCharPtr path(g_build_filename(g_get_user_data_dir(), "favorites", nullptr));
    // The result of creating the folder is not checked, so the path comes back even when it could
    // not be made.
    g_mkdir_with_parents(path.get(), 0700);
    return path.get();
}

std::string shortcutUrl(const std::string& fileText) {
    bool inSection = false;
    std::size_t start = 0;
    while (start < fileText.size()) {
        std::size_t end = fileText.find('\n', start);
        if (end == std::string::npos) end = fileText.size();
        std::string line = fileText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inSection = g_ascii_strcasecmp(line.c_str(), "[InternetShortcut]") == 0;
        } else if (inSection && line.size() > 4 && g_ascii_strncasecmp(line.c_str(), "URL=", 4) == 0) {
            return line.substr(4);
        }
        start = end + 1;
    }
    return {};
}

std::string shortcutText(const std::string& url) {
    // A line break in the address would start a new line of the file.
    std::string clean;
    for (char c : url) {
        if (c == '\r') clean += "%0D";
        else if (c == '\n') clean += "%0A";
        else clean += c;
    }
    return "[InternetShortcut]\r\nURL=" + clean + "\r\n";
}

std::string safeFavoriteName(const std::string& name) { return safeFileName(name, "Favorite"); }

// Returns an empty list when the folder cannot be opened.
std::vector<FavoriteEntry> listFavorites(const std::string& folder) {
    std::vector<FavoriteEntry> folders, shortcuts;
    GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
    if (!dir) return {};
    while (const char* name = g_dir_read_name(dir)) {
        if (name[0] == '.') continue;
        GCharPtr path(g_build_filename(folder.c_str(), name, nullptr));
        // Checked before the folder test, which would follow the link, so symbolic links are never
        // listed, whether to folders or files.
        if (g_file_test(path.get(), G_FILE_TEST_IS_SYMLINK)) continue;
        if (g_file_test(path.get(), G_FILE_TEST_IS_DIR)) {
            folders.push_back({name, path.get(), true, {}});
        } else if (g_str_has_suffix(name, ".url") && std::string(name).size() > 4) {
            std::string text;
            // A shortcut that cannot be read is left out rather than listed without an address.
            if (!readText(path.get(), text)) continue;
            std::string display(name);
            display.resize(display.size() - 4);
            shortcuts.push_back({display, path.get(), false, shortcutUrl(text)});
        }
    }
    g_dir_close(dir);
    // Collation follows the user's locale rather than byte order.
    auto byName = [](const FavoriteEntry& a, const FavoriteEntry& b) {
        return g_utf8_collate(a.name.c_str(), b.name.c_str()) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(shortcuts.begin(), shortcuts.end(), byName);
    folders.insert(folders.end(), shortcuts.begin(), shortcuts.end());
    return folders;
}

// Tries "Name.url", then "Name (2).url" up to "Name (999).url", taking the first name that is free
// or already holds the same address. The file is written with owner-only permissions and
// consistent mode, so a reader sees either the old or the new contents.
WriteResult writeFavorite(const std::string& folder, const std::string& name, const std::string& url) {
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
        return {false, folder, std::string("The folder could not be created: ") + g_strerror(errno)};
    const std::string base = safeFavoriteName(name);
    const std::string text = shortcutText(url);
    for (int n = 1; n < 1000; ++n) {
        const std::string file = n == 1 ? base + ".url" : base + " (" + std::to_string(n) + ").url";
        GCharPtr path(g_build_filename(folder.c_str(), file.c_str(), nullptr));
        std::string existing;
        if (g_file_test(path.get(), G_FILE_TEST_EXISTS)) {
            // Another favourite of this name stays as it is.
            if (!readText(path.get(), existing) || shortcutUrl(existing) != shortcutUrl(text)) continue;
        }
        GError* raw = nullptr;
        if (!g_file_set_contents_full(path.get(), text.c_str(), static_cast<gssize>(text.size()),
                                      G_FILE_SET_CONTENTS_CONSISTENT, 0600, &raw)) {
            std::string message = raw ? raw->message : "unknown error";
            if (raw) g_error_free(raw);
            return {false, path.get(), message};
        }
        return {true, path.get(), {}};
    }
    return {false, folder, "There are too many favourites of that name."};
}

std::string favoritesPageHtml(const std::string& title, const std::vector<FavoriteEntry>& entries,
                              const std::string& parentLink, std::string (*folderLink)(const std::string& path)) {
    // The content security policy allows no scripts or outside resources, only the inline style.
    std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
        "<title>" + escapeHtml(title) + "</title>"
        "<style>body{font-family:sans-serif;margin:1.5em}li{margin:.3em 0;list-style:none}"
        ".folder::before{content:'\\1F4C1  '}.link::before{content:'\\2B50  '}</style></head><body>"
        "<h1>" + escapeHtml(title) + "</h1><ul>";
    if (!parentLink.empty()) html += "<li class=\"folder\"><a href=\"" + escapeHtml(parentLink) + "\">..</a></li>";
    for (const FavoriteEntry& e : entries) {
        if (e.isFolder) {
            html += "<li class=\"folder\"><a href=\"" + escapeHtml(folderLink(e.path)) + "\">" + escapeHtml(e.name) +
                    "</a></li>";
        } else if (linkable(e.url)) {
            html += "<li class=\"link\"><a href=\"" + escapeHtml(e.url) + "\" title=\"" + escapeHtml(e.url) + "\">" +
                    escapeHtml(e.name) + "</a></li>";
        } else {
            html += "<li class=\"link\">" + escapeHtml(e.name) + " (" + escapeHtml(e.url) + ")</li>";
        }
    }
    // Shown even when a ".." link to the parent is listed.
    if (entries.empty()) html += "<li>This folder has no favorites yet.</li>";
    html += "</ul></body></html>";
    return html;
}

}  // namespace tallpine
