// The fixed sports sites of the directory menus and the site tabs.
#pragma once

#include <string_view>

namespace tallpine {

struct DirectoryEntry {
    int level;                 // 0: on the menu bar; 1: in the submenu above it
    std::string_view name;     // menu control
    std::string_view caption;  // "-" for a separator
    std::string_view address;  // empty for a submenu or a separator
};

}  // namespace tallpine
