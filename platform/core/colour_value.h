// A colour number as the colour dialog and the controls use it: red in the
// low byte, then green, then blue. Settings keep it as its decimal text
// ("255" is pure red).
#pragma once

#include <cstdint>
#include <string>

#include "platform/common_dialog_host.h"

namespace tallpine {

using ColourValue = std::uint32_t;

RgbColour toRgb(ColourValue colour);
ColourValue fromRgb(RgbColour rgb);
// "#rrggbb", for style sheets.
std::string cssColour(ColourValue colour);

}  // namespace tallpine
