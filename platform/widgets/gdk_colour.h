// Colours between the program's red/green/blue bytes and GDK's fractions.
#pragma once

#include <gdkmm/rgba.h>

#include <cmath>

#include "platform/common_dialog_host.h"

namespace tallpine {

// Each byte becomes a fraction at full opacity: 255 gives 1.0, 128 about 0.502.
inline Gdk::RGBA toGdkRgba(RgbColour c) {
    Gdk::RGBA rgba;
    rgba.set_rgba(c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1.0);
    return rgba;
}

inline RgbColour fromGdkRgba(const Gdk::RGBA& rgba) {
    auto byte = [](double fraction) {
        // Out-of-range fractions are clamped first; lround then rounds halves up, so 0.5 gives
        // 128.
        const double clamped = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
        return static_cast<std::uint8_t>(std::lround(clamped * 255.0));
    };
    return {byte(rgba.get_red()), byte(rgba.get_green()), byte(rgba.get_blue())};
}

}  // namespace tallpine
