// A fresh per-test home for the program: its own XDG_CONFIG_HOME and
// XDG_DATA_HOME in a temporary folder, kept for the whole test (so a restart
// of the program within the test finds what the first run wrote) and removed
// afterwards. Also reads and pre-seeds the settings file the program keeps
// there, $XDG_CONFIG_HOME/tallpine/Tallpine.conf (a GLib key file).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallpine::testing {

class UserHome {
public:
    UserHome();
    ~UserHome();
    UserHome(const UserHome&) = delete;
    UserHome& operator=(const UserHome&) = delete;

    const std::string& root() const { return root_; }
    std::string configHome() const { return root_ + "/config"; }
    std::string dataHome() const { return root_ + "/data"; }
    // Where the program's standard output and error go, one file per start.
    std::string logPath(int start) const;

    // The settings file of the program.
    std::string settingsPath() const { return configHome() + "/tallpine/Tallpine.conf"; }
    bool settingsFileExists() const;
    // The whole file as text; empty when there is none.
    std::string settingsText() const;
    // One stored value; nothing when the file or the key is absent. The
    // empty text is a value.
    std::optional<std::string> setting(std::string_view section, std::string_view key) const;
    // Stores a value before the program starts (or between two runs), the
    // same way the program stores it.
    void seedSetting(std::string_view section, std::string_view key, std::string_view value);
    // Replaces the whole file with this text (a corrupt file, for example).
    void writeSettingsText(std::string_view text);

private:
    std::string root_;
};

}  // namespace tallpine::testing
