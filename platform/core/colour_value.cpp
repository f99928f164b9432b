/*
 * Converts between the packed colour number and its three channel bytes, and writes it as CSS hex
 * text. toRgb keeps only the low 24 bits, so fromRgb(toRgb(c)) gives back c only when c fits in
 * them.
 */
#include "platform/core/colour_value.h"

#include <cstdio>

namespace tallpine {

RgbColour toRgb(ColourValue colour) {
    return {static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
            static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

ColourValue fromRgb(RgbColour rgb) {
    return static_cast<ColourValue>(rgb.red) | (static_cast<ColourValue>(rgb.green) << 8) |
           (static_cast<ColourValue>(rgb.blue) << 16);
}

std::string cssColour(ColourValue colour) {
    const RgbColour rgb = toRgb(colour);
    char text[8];
    // Eight bytes hold '#', six hex digits and the terminator; 255 becomes "#ff0000".
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

}  // namespace tallpine
