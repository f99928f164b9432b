// The per-user settings store: text values addressed by (application,
// section, key). Read returns the stored text, or the reader's default when
// the key is absent; the empty text is a stored value like any other.
// Write stores one key and returns when the store has done its work.
#pragma once

#include <string>
#include <string_view>

namespace tallpine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string Read(std::string_view app, std::string_view section,
                             std::string_view key, std::string_view defaultValue) = 0;
    virtual void Write(std::string_view app, std::string_view section,
                       std::string_view key, std::string_view value) = 0;
};

}  // namespace tallpine
