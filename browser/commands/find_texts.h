// What the find bar says about a search of the page: pure text, no widgets.
#pragma once

#include <string>

namespace tallpine {

// "Not found" for no match, "1 match", "3 matches"; above `limit` (the most
// the engine counts) "More than <limit> matches". The engine does not say
// which match is the current one, so neither does the text.
std::string findResultText(unsigned matches, unsigned limit);

}  // namespace tallpine
