// Favourite file names: any title a page may have. The name is never empty,
// is valid UTF-8 of at most 200 bytes, holds no separator or control
// character, does not start with a dot or a blank nor end with a blank or a
// dot, and making it safe again changes nothing.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/favorites_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string title(reinterpret_cast<const char*>(data), size);
    const std::string name = tallpine::safeFavoriteName(title);
    if (name.empty() || name.size() > 200) std::abort();
    if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) std::abort();
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') std::abort();
    if (name.front() == '.' || name.front() == ' ' || name.back() == ' ' || name.back() == '.') std::abort();
    if (name == "." || name == "..") std::abort();
    if (tallpine::safeFavoriteName(name) != name) std::abort();
    return 0;
}
