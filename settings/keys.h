// Every key Tallpine reads or writes, in one place. No other file spells a
// section or a key. Defaults are not here: each reader passes its own, and
// the same key is read with different defaults at different places.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/settings_store.h"

namespace tallpine::keys {

inline constexpr std::string_view kApp = "Tallpine";

struct Key {
    std::string_view section;
    std::string_view key;
};

// Section "Home".
inline constexpr Key kEngine{"Home", "Engine"};
inline constexpr Key kAddress{"Home", "Address"};  // the home page
inline constexpr Key kAddressbarfontcolor{"Home", "Addressbarfontcolor"};
inline constexpr Key kAddressbarbackgroundcolor{"Home", "Addressbarbackgroundcolor"};
inline constexpr Key kSearchboxfontcolor{"Home", "Searchboxfontcolor"};
inline constexpr Key kSearchboxbackgroundcolor{"Home", "Searchboxbackgroundcolor"};

// Favourite slots 1 to 10: "Address" followed by the slot number.
inline constexpr std::array<Key, 10> kFavoriteSlots{{
    {"Home", "Address1"}, {"Home", "Address2"}, {"Home", "Address3"}, {"Home", "Address4"},
    {"Home", "Address5"}, {"Home", "Address6"}, {"Home", "Address7"}, {"Home", "Address8"},
    {"Home", "Address9"}, {"Home", "Address10"},
}};
// Slot n (1 to 10).
constexpr const Key& favoriteSlot(int n) { return kFavoriteSlots.at(static_cast<std::size_t>(n - 1)); }

// The last address surfed to from the address bar, and the count written
// beside it (always "0"; nothing reads it back).
inline constexpr Key kRecentAddress{"MRURL", "0"};
inline constexpr Key kRecentCount{"cbocount", "count"};

// Section "ContentBlocking": the hosts whose pages the user lets show their
// ads and trackers, separated by ";" (platform/core/content_rules.h).
inline constexpr Key kAllowedHosts{"ContentBlocking", "AllowedHosts"};

}  // namespace tallpine::keys

namespace tallpine {

// Reads and writes keys of the catalogue under the application's name. Holds
// no values: every read goes to the store.
class Settings {
public:
    explicit Settings(SettingsStore& store) : store_(store) {}
    std::string read(const keys::Key& k, std::string_view defaultValue) const {
        return store_.Read(keys::kApp, k.section, k.key, defaultValue);
    }
    void write(const keys::Key& k, std::string_view value) const {
        store_.Write(keys::kApp, k.section, k.key, value);
    }

private:
    SettingsStore& store_;
};

}  // namespace tallpine
