#include "platform/keyfile_store.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/gobject_ptr.h"

namespace tallpine {

namespace {

struct KeyFileDeleter {
    void operator()(GKeyFile* k) const { g_key_file_free(k); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct ErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

enum class LoadResult { Loaded, Missing, Unparseable };

LoadResult load(GKeyFile* file, const std::string& path) {
    GError* raw = nullptr;
    if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_KEEP_COMMENTS, &raw)) return LoadResult::Loaded;
    ErrorPtr error(raw);
    if (error && error->domain == G_FILE_ERROR && error->code == G_FILE_ERROR_NOENT) return LoadResult::Missing;
    return LoadResult::Unparseable;
}

// An exclusive advisory lock on a file beside the settings, held while a
// write re-reads and replaces them.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~WriteLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

KeyFileStore::KeyFileStore(std::string folder, ErrorReporter onWriteError)
    : folder_(std::move(folder)), onWriteError_(std::move(onWriteError)) {}

std::string KeyFileStore::defaultFolder() {
    GCharPtr path(g_build_filename(g_get_user_config_dir(), "tallpine", nullptr));
    return path.get();
}

std::string KeyFileStore::fileFor(std::string_view app) const {
    GCharPtr path(g_build_filename(folder_.c_str(), (std::string(app) + ".conf").c_str(), nullptr));
    return path.get();
}

std::string KeyFileStore::Read(std::string_view app, std::string_view section, std::string_view key,
                               std::string_view defaultValue) {
    KeyFilePtr file(g_key_file_new());
    if (load(file.get(), fileFor(app)) != LoadResult::Loaded) return std::string(defaultValue);
    const std::string group(section), name(key);
    GCharPtr value(g_key_file_get_string(file.get(), group.c_str(), name.c_str(), nullptr));
    if (!value) return std::string(defaultValue);
    return value.get();
}

void KeyFileStore::Write(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view value) {
    const std::string path = fileFor(app);
    std::string reason;
    if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0) {
        reason = std::strerror(errno);
    } else {
        WriteLock lock(path + ".lock");
        KeyFilePtr file(g_key_file_new());
        if (!lock.held()) {
            reason = std::string("cannot lock the file: ") + std::strerror(errno);
        } else {
            if (load(file.get(), path) == LoadResult::Unparseable) {
                // Keep what the user had before the file is replaced.
                gchar* contents = nullptr;
                gsize length = 0;
                if (g_file_get_contents(path.c_str(), &contents, &length, nullptr)) {
                    GCharPtr owned(contents);
                    const std::string backup = path + ".corrupt";
                    GError* raw = nullptr;
                    if (!g_file_set_contents(backup.c_str(), contents, static_cast<gssize>(length), &raw)) {
                        ErrorPtr error(raw);
                        reason = std::string("the unreadable file could not be kept as ") + backup + ": " +
                                 (error ? error->message : "unknown error");
                    }
                }
                file.reset(g_key_file_new());
            }
            if (reason.empty()) {
                const std::string group(section), name(key), text(value);
                g_key_file_set_string(file.get(), group.c_str(), name.c_str(), text.c_str());
                gsize length = 0;
                GCharPtr data(g_key_file_to_data(file.get(), &length, nullptr));
                GError* raw = nullptr;
                if (!g_file_set_contents_full(path.c_str(), data.get(), static_cast<gssize>(length),
                                              G_FILE_SET_CONTENTS_CONSISTENT, 0600, &raw)) {
                    ErrorPtr error(raw);
                    reason = error ? error->message : "unknown error";
                }
            }
        }
    }
    if (reason.empty()) {
        lastError_.clear();
        return;
    }
    if (reason == lastError_) return;  // already told
    lastError_ = reason;
    if (onWriteError_)
        onWriteError_("Tallpine could not save your settings to " + path + ".\n\nReason: " + reason +
                      "\n\nThe settings already in the file are unchanged.");
}

}  // namespace tallpine
