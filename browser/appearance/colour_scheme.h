// The colours of the address bar (Combo1) and the search box (Text1): the
// colour numbers, the four settings that keep them, and what the restore at
// start makes of a stored text. Start reading at kColourSettings; the
// handlers are in colour_scheme_ui.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/colour_value.h"
#include "settings/keys.h"

namespace tallpine {

// The ordinary text-to-integer conversion of a stored colour: decimal
// digits with an optional sign, blanks around them allowed. Empty text,
// anything else, and numbers that are no colour (negative, or above
// 0xFFFFFF) give nothing.
std::optional<ColourValue> parseColourNumber(std::string_view text);

enum class ColourControl { Combo1, Text1 };
enum class ColourProperty { ForeColor, BackColor };

// One colour the user can choose: the menu command that chooses it, the key
// that keeps it, and the control property it sets.
struct ColourSetting {
    std::string_view command;
    keys::Key key;
    ColourControl control;
    ColourProperty property;
};

// In the order the load step restores them.
//   command                                key                               control                property
inline constexpr std::array<ColourSetting, 4> kColourSettings{{
    {"mnuchangefontcoloraddressbar", keys::kAddressbarfontcolor, ColourControl::Combo1, ColourProperty::ForeColor},
    {"mnuchangebackgroundcoloraddressbar", keys::kAddressbarbackgroundcolor, ColourControl::Combo1,
     ColourProperty::BackColor},
    {"mnuchangefontcolorsearchbox", keys::kSearchboxfontcolor, ColourControl::Text1, ColourProperty::ForeColor},
    {"mnuchangebackgroundcolorsearchbox", keys::kSearchboxbackgroundcolor, ColourControl::Text1,
     ColourProperty::BackColor},
}};

// The row of a command; throws std::out_of_range for an unknown one.
const ColourSetting& colourSetting(std::string_view command);

// The default the restore step reads a setting with: nothing for a text
// colour, the colour dialog's current colour for a background.
std::string restoreDefault(const ColourSetting& setting, ColourValue dialogColour);

// What the restore step makes of a stored text: the colour to apply, or
// nothing when the property keeps its designed colour. A background stored
// as exactly "0" keeps its designed colour, while a text colour "0" is
// black.
std::optional<ColourValue> restoredColour(const ColourSetting& setting, std::string_view stored);

}  // namespace tallpine
