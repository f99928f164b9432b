/*
 * Gives each test a temporary home with config and data folders and deletes the whole tree when
 * the object goes. Settings are a GLib key file: setting loads it afresh on each call, while
 * seedSetting loads what is there, sets one string and rewrites the whole file through
 * writeSettingsText, which first makes the missing parent folder.
 */
#include "tests/e2e/user_home.h"

#include <gio/gio.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <stdexcept>

namespace tallpine::testing {

namespace {

// Deletes depth first; a symlink to a folder is removed as a link and never followed. Failures are
// ignored, and a leftover entry only makes the final g_rmdir fail.
void removeTree(const std::string& path) {
    GDir* dir = g_dir_open(path.c_str(), 0, nullptr);
    if (dir) {
        while (const char* name = g_dir_read_name(dir)) {
            const std::string child = path + "/" + name;
            if (g_file_test(child.c_str(), G_FILE_TEST_IS_DIR) && !g_file_test(child.c_str(), G_FILE_TEST_IS_SYMLINK))
                removeTree(child);
            else
                g_remove(child.c_str());
        }
        g_dir_close(dir);
    }
    g_rmdir(path.c_str());
}

// Frees the key file on every return path of setting and seedSetting.
struct KeyFile {
    GKeyFile* file = g_key_file_new();
    ~KeyFile() { g_key_file_free(file); }
};

}  // namespace

UserHome::UserHome() {
    GError* error = nullptr;
    char* dir = g_dir_make_tmp("tallpine-e2e-XXXXXX", &error);
    if (!dir) {
        const std::string reason = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("cannot make a temporary home: " + reason);
    }
    root_ = dir;
    g_free(dir);
    g_mkdir_with_parents(configHome().c_str(), 0700);
    g_mkdir_with_parents(dataHome().c_str(), 0700);
}

UserHome::~UserHome() { removeTree(root_); }

std::string UserHome::logPath(int start) const { return root_ + "/run" + std::to_string(start) + ".log"; }

bool UserHome::settingsFileExists() const { return g_file_test(settingsPath().c_str(), G_FILE_TEST_EXISTS); }

std::string UserHome::settingsText() const {
    char* contents = nullptr;
    gsize length = 0;
    // A missing or unreadable file gives the same empty text as an empty file; settingsFileExists
    // tells these apart.
    if (!g_file_get_contents(settingsPath().c_str(), &contents, &length, nullptr)) return {};
    std::string text(contents, length);
    g_free(contents);
    return text;
}

std::optional<std::string> UserHome::setting(std::string_view section, std::string_view key) const {
    KeyFile k;
    // A file that does not parse also gives nothing.
    if (!g_key_file_load_from_file(k.file, settingsPath().c_str(), G_KEY_FILE_NONE, nullptr)) return std::nullopt;
    char* value = g_key_file_get_string(k.file, std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (!value) return std::nullopt;
    std::string out = value;
    g_free(value);
    return out;
}

void UserHome::seedSetting(std::string_view section, std::string_view key, std::string_view value) {
    KeyFile k;
    // When the load fails the key file starts empty, so the first seed creates the file and a
    // corrupt file is replaced by this one key; comments of a loaded file are kept.
    g_key_file_load_from_file(k.file, settingsPath().c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
    g_key_file_set_string(k.file, std::string(section).c_str(), std::string(key).c_str(),
                          std::string(value).c_str());
    gsize length = 0;
    char* data = g_key_file_to_data(k.file, &length, nullptr);
    writeSettingsText(std::string_view(data, length));
    g_free(data);
}

void UserHome::writeSettingsText(std::string_view text) {
    const std::string path = settingsPath();
    char* folder = g_path_get_dirname(path.c_str());
    g_mkdir_with_parents(folder, 0700);
    g_free(folder);
    // g_file_set_contents writes a temporary file and renames it over the path, so each write
    // gives the file a new inode.
    if (!g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr))
        throw std::runtime_error("cannot write " + path);
}

}  // namespace tallpine::testing
