/*
 * Turns a stored colour text into a colour number and decides, for each colour row, the default to
 * read it with and what its stored text restores. Both row functions branch only on whether the
 * row is a background; every conversion ends in parseColourNumber.
 */
#include "browser/appearance/colour_scheme.h"

#include <charconv>
#include <cstdio>

namespace tallpine {

namespace {
constexpr ColourValue kLargestColour = 0xFFFFFF;
}

std::optional<ColourValue> parseColourNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    // The last non-blank cannot be npos here because a first one was found; "  42 " becomes "42".
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // from_chars takes no leading '+', so it is dropped here; "+" alone leaves empty text, which
    // from_chars rejects.
    if (text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be read, so "12abc" gives nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 0 || value > static_cast<long long>(kLargestColour)) return std::nullopt;
    return static_cast<ColourValue>(value);
}

std::string restoreDefault(const ColourSetting& setting, ColourValue dialogColour) {
    // A missing background key then reads back as the dialog's current colour in decimal.
    return setting.property == ColourProperty::BackColor ? std::to_string(dialogColour) : std::string();
}

std::optional<ColourValue> restoredColour(const ColourSetting& setting, std::string_view stored) {
    // The test is on the raw stored text, before any trimming.
    if (setting.property == ColourProperty::BackColor && stored == "0") return std::nullopt;
    return parseColourNumber(stored);
}

}  // namespace tallpine
