// Stored colour texts: any text where a colour is expected. The parser never
// accepts what is no colour, accepts exactly the decimal text of every
// colour it returns (with blanks and a plus sign allowed), and the restore
// step keeps the designed background only for exactly "0".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "browser/appearance/colour_scheme.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallpine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto colour = parseColourNumber(text);
    if (colour) {
        if (*colour > 0xFFFFFFu) std::abort();
        // The text is the number, perhaps with leading zeros, a plus sign and
        // blanks around it.
        std::string digits;
        for (char c : text)
            if (c >= '0' && c <= '9') digits += c;
            else if (c != ' ' && c != '\t' && c != '+' && c != '-') std::abort();
        if (digits.empty()) std::abort();
        const auto first = digits.find_first_not_of('0');
        const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
        if (significant != std::to_string(*colour)) std::abort();
        const std::string css = cssColour(*colour);
        if (css.size() != 7 || css[0] != '#') std::abort();
        if (fromRgb(toRgb(*colour)) != *colour) std::abort();
    }
    for (const ColourSetting& setting : kColourSettings) {
        const auto restored = restoredColour(setting, text);
        if (setting.property == ColourProperty::BackColor && text == "0") {
            if (restored) std::abort();
        } else if (restored != colour) {
            std::abort();
        }
    }
    return 0;
}
