// File names made from text a page controls, as favourites (and downloads
// and saved pages) are named: any title a page may have. The name is never
// empty, is valid UTF-8 of at most 200 bytes, holds no separator, control or
// reserved character, does not start with a dot or a blank nor end with a
// blank or a dot, and making it safe again changes nothing.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/file_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string title(reinterpret_cast<const char*>(data), size);
    const std::string name = tallpine::safeFileName(title, "Favorite");
    if (name.empty() || name.size() > 200) std::abort();
    if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) std::abort();
    constexpr std::string_view kRefused = "/\\:*?\"<>|";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || kRefused.find(static_cast<char>(c)) != std::string_view::npos) std::abort();
    if (name.front() == '.' || name.front() == ' ' || name.back() == ' ' || name.back() == '.') std::abort();
    if (name == "." || name == "..") std::abort();
    if (tallpine::safeFileName(name, "Favorite") != name) std::abort();
    // A title GLib takes for valid UTF-8 gets no replacement character: both
    // agree on what is valid (GLib refuses a NUL byte, the rule blanks it).
    const bool validTitle = title.find('\0') == std::string::npos &&
                            g_utf8_validate(title.data(), static_cast<gssize>(title.size()), nullptr);
    if (validTitle && name.find("\xEF\xBF\xBD") != std::string::npos &&
        title.find("\xEF\xBF\xBD") == std::string::npos)
        std::abort();
    return 0;
}
