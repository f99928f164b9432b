// Captions as the design writes them ("&" before the mnemonic letter, "&&"
// for an ampersand) turned into GTK's mnemonic form, and into the plain text
// that is shown and that screen readers read.
#pragma once

#include <string>
#include <string_view>

namespace tallpine {

std::string mnemonicCaption(std::string_view designCaption);
std::string plainCaption(std::string_view designCaption);

}  // namespace tallpine
