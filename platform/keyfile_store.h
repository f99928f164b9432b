// The settings store as one GLib key file per application name, in the
// user's configuration folder ($XDG_CONFIG_HOME/tallpine, by default
// ~/.config/tallpine). Nothing is cached: every read reads the file, and
// every write locks, re-reads, sets its one key and replaces the file
// atomically, so two running copies never lose each other's keys and a crash
// during a write leaves the old file whole. A file that cannot be parsed
// reads as empty and is kept beside as a backup before the first write
// replaces it; a write that fails leaves the old file as it was and is
// reported through the error reporter.
#pragma once

#include <functional>
#include <string>

#include "settings/settings_store.h"

namespace tallpine {

class KeyFileStore final : public SettingsStore {
public:
    // Called when a write fails, with a message naming the file and the
    // reason. It is called once for a run of failures with the same reason,
    // and again after a write has succeeded.
    using ErrorReporter = std::function<void(const std::string& message)>;

    explicit KeyFileStore(std::string folder, ErrorReporter onWriteError = {});

    std::string Read(std::string_view app, std::string_view section, std::string_view key,
                     std::string_view defaultValue) override;
    void Write(std::string_view app, std::string_view section, std::string_view key,
               std::string_view value) override;

    // The file that holds an application's settings.
    std::string fileFor(std::string_view app) const;

    // The user's folder: $XDG_CONFIG_HOME/tallpine.
    static std::string defaultFolder();

    // A value as a read gives it back after it was written.
    static std::string storedForm(std::string_view value);

private:
    // Returns the reason the write failed, or the empty text.
    std::string writeKey(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view value);
    void report(const std::string& path, const std::string& reason);

    std::string folder_;
    ErrorReporter onWriteError_;
    std::string lastError_;
};

}  // namespace tallpine
