// The colours of the address bar (Combo1) and the search box (Text1): the
// colour numbers, the four settings that keep them, and what the restore at
// start makes of a stored text. Start reading at kColourSettings; the
// handlers are in colour_scheme_ui.cpp.
#pragma once

#include <array>
#include <cstddef>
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

// The four colour commands of the File menu, named after their menu items;
// each has one row of kColourSettings, at its own position.
enum class ColourCommand {
    mnuchangefontcoloraddressbar,
    mnuchangebackgroundcoloraddressbar,
    mnuchangefontcolorsearchbox,
    mnuchangebackgroundcolorsearchbox,
};

// One colour the user can choose: the menu command that chooses it, the key
// that keeps it, and the control property it sets.
struct ColourSetting {
    ColourCommand command;
    keys::Key key;
    ColourControl control;
    ColourProperty property;
};

// In the order the load step restores them. Columns: command, key, control,
// property.
inline constexpr std::array<ColourSetting, 4> kColourSettings{{
    {ColourCommand::mnuchangefontcoloraddressbar, keys::kAddressbarfontcolor, ColourControl::Combo1,
     ColourProperty::ForeColor},
    {ColourCommand::mnuchangebackgroundcoloraddressbar, keys::kAddressbarbackgroundcolor, ColourControl::Combo1,
     ColourProperty::BackColor},
    {ColourCommand::mnuchangefontcolorsearchbox, keys::kSearchboxfontcolor, ColourControl::Text1,
     ColourProperty::ForeColor},
    {ColourCommand::mnuchangebackgroundcolorsearchbox, keys::kSearchboxbackgroundcolor, ColourControl::Text1,
     ColourProperty::BackColor},
}};

// The row of a command.
constexpr const ColourSetting& colourSetting(ColourCommand command) {
    return kColourSettings[static_cast<std::size_t>(command)];
}

static_assert([] {
    for (std::size_t i = 0; i < kColourSettings.size(); ++i)
        if (static_cast<std::size_t>(kColourSettings[i].command) != i) return false;
    return true;
}(), "each colour command's row sits at the command's position");

// The default the restore step reads a setting with: nothing for a text
// colour, the colour dialog's current colour for a background.
std::string restoreDefault(const ColourSetting& setting, ColourValue dialogColour);

// What the restore step makes of a stored text: the colour to apply, or
// nothing when the property keeps its designed colour. A background stored
// as exactly "0" keeps its designed colour, while a text colour "0" is
// black.
std::optional<ColourValue> restoredColour(const ColourSetting& setting, std::string_view stored);

}  // namespace tallpine
