// The engine catalogue: every engine key with its query address.
#pragma once

#include <string_view>

namespace tallpine {

// One item of the engine menu and the key it stores.
struct EngineItem {
    std::string_view name;     // menu control
    std::string_view caption;  // "-" for a separator
    bool shown;
    std::string_view key;      // engine key stored by the item; empty for a separator
};

}  // namespace tallpine
