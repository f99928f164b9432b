// The settings file is read whole on every Read; a Write locks, re-reads,
// sets its one key and replaces the file by renaming a finished temporary
// file over it. Start reading at KeyFileStore::Write.
#include "platform/keyfile_store.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/gobject_ptr.h"

namespace tallpine {

namespace {

struct KeyFileDeleter {
    void operator()(GKeyFile* k) const { g_key_file_free(k); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileDeleter>;

// Comments and translations that someone put into the file are kept when a
// write rewrites it.
constexpr GKeyFileFlags kLoadFlags = GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);

// A file descriptor closed when the holder goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a full disk can
    // show up only here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string errorText(int error) { return std::strerror(error); }

// What a look at the settings file found.
enum class FileState {
    Missing,     // no file yet
    Loaded,      // read and parsed
    Unparsable,  // a regular file that is not a key file, or cannot be read
    NotAFile,    // a folder, a pipe or a device: not ours to read or replace
};

bool readAll(int fd, std::string& out) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// The file is opened without blocking and only read when it is a regular
// file: a pipe put where the settings belong would otherwise hang the
// program at its first read.
FileState loadFile(GKeyFile* file, const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT) return FileState::Missing;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return FileState::NotAFile;
        return FileState::Unparsable;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return FileState::Unparsable;
    if (!S_ISREG(st.st_mode)) return FileState::NotAFile;
    std::string data;
    if (!readAll(fd.get(), data)) return FileState::Unparsable;
    if (!g_key_file_load_from_data(file, data.data(), data.size(), kLoadFlags, nullptr))
        return FileState::Unparsable;
    return FileState::Loaded;
}

// An exclusive advisory lock on a file beside the settings, held while a
// write re-reads and replaces them. An existing lock file in a folder that
// has since become read-only can still be locked, so that the reason given
// to the user is the write's own.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) : fd_(open(path)) {
        if (fd_.get() < 0) {
            error_ = errno;
            return;
        }
        while (::flock(fd_.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                return;
            }
        }
        held_ = true;
    }
    bool held() const { return held_; }
    int error() const { return error_; }

private:
    static int open(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        const int saved = errno;
        const int readOnly = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (readOnly < 0) errno = saved;
        return readOnly;
    }

    Fd fd_;  // closing it releases the lock
    bool held_ = false;
    int error_ = 0;
};

bool writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies a file byte for byte to a new file that must not exist yet.
bool copyToNewFile(const std::string& from, const std::string& to) {
    Fd in(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (in.get() < 0) return false;
    std::string data;
    if (!readAll(in.get(), data)) return false;
    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0) return false;
    if (!writeAll(out.get(), data.data(), data.size()) || ::fsync(out.get()) != 0 || !out.close()) {
        const int saved = errno;
        ::unlink(to.c_str());
        errno = saved;
        return false;
    }
    return true;
}

// Keeps a file that could not be parsed under a fresh name beside it
// ("Tallpine.conf.corrupt", then ".corrupt.1", ".corrupt.2" ...), so an
// earlier backup is never overwritten. A hard link keeps the bytes without
// reading them (the file may not be readable); where links are not
// supported the bytes are copied. Returns the reason on failure.
std::string keepBackup(const std::string& path) {
    constexpr int kMaxBackups = 1000;
    for (int n = 0; n < kMaxBackups; ++n) {
        const std::string backup = path + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n));
        if (::link(path.c_str(), backup.c_str()) == 0) return {};
        if (errno == EEXIST) continue;
        if (copyToNewFile(path, backup)) return {};
        if (errno == EEXIST) continue;
        return "the unreadable file could not be kept as " + backup + ": " + errorText(errno);
    }
    return "the unreadable file could not be kept: there are already " + std::to_string(kMaxBackups) +
           " backups beside it";
}

// Writes the data to a temporary file in the same folder, starts its
// write-back and renames it over the settings file. Until the rename the old
// file is untouched; a failure removes the temporary file. Returns the reason
// on failure.
//
// No fsync: it costs some 20 ms on an ordinary disk, on every setting the
// user changes, and the rename already gives what matters. A process that
// dies leaves either the old or the new file, never a mixture; and ext4 (as
// mounted by default) writes a file's data before a rename that replaces
// another file, so after a power cut the file is again old or new.
// sync_file_range only asks the kernel to start writing the data now.
std::string replaceFile(const std::string& path, const char* data, std::size_t length) {
    std::string temporary = path + ".XXXXXX";
    Fd fd(g_mkstemp_full(temporary.data(), O_WRONLY | O_CLOEXEC, 0600));
    if (fd.get() < 0) return errorText(errno);
    const auto fail = [&temporary](int error) {
        ::unlink(temporary.c_str());
        return errorText(error);
    };
    if (!writeAll(fd.get(), data, length)) return fail(errno);
    ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    if (!fd.close() || ::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
    return {};
}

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
    if (loadFile(file.get(), fileFor(app)) != FileState::Loaded) return std::string(defaultValue);
    const std::string group(section), name(key);
    GCharPtr value(g_key_file_get_string(file.get(), group.c_str(), name.c_str(), nullptr));
    if (!value) return std::string(defaultValue);
    return value.get();
}

void KeyFileStore::Write(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view value) {
    const std::string path = fileFor(app);
    report(path, writeKey(path, section, key, value));
}

std::string KeyFileStore::writeKey(const std::string& path, std::string_view section, std::string_view key,
                                   std::string_view value) {
    if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0)
        return "the folder " + folder_ + " cannot be created: " + errorText(errno);
    WriteLock lock(path + ".lock");
    if (!lock.held()) return "the file cannot be locked: " + errorText(lock.error());

    KeyFilePtr file(g_key_file_new());
    switch (loadFile(file.get(), path)) {
        case FileState::Missing:
        case FileState::Loaded:
            break;
        case FileState::NotAFile:
            return "it is not a regular file";
        case FileState::Unparsable:
            // Keep what the user had before the file is replaced.
            if (std::string failure = keepBackup(path); !failure.empty()) return failure;
            file.reset(g_key_file_new());
            break;
    }
    const std::string group(section), name(key), text(value);
    g_key_file_set_string(file.get(), group.c_str(), name.c_str(), text.c_str());
    gsize length = 0;
    GCharPtr data(g_key_file_to_data(file.get(), &length, nullptr));
    return replaceFile(path, data.get(), length);
}

void KeyFileStore::report(const std::string& path, const std::string& reason) {
    if (reason.empty()) {
        lastError_.clear();
        return;
    }
    // A run of writes failing for the same reason is told once, not once
    // per setting.
    if (reason == lastError_) return;
    lastError_ = reason;
    if (onWriteError_)
        onWriteError_("Tallpine could not save your settings to " + path + ".\n\nReason: " + reason +
                      ".\n\nThe settings already in the file are unchanged.");
}

}  // namespace tallpine
