/*
 * Builds the find bar's match-count text.
 */
#include "browser/commands/find_texts.h"

namespace tallpine {

std::string findResultText(unsigned matches, unsigned limit) {
    if (matches == 0) return "Not found";
    if (matches == 1) return "1 match";
    // Only counts strictly above the limit say "More than": limit 5 with 5 matches gives "5
    // matches".
    if (matches > limit) return "More than " + std::to_string(limit) + " matches";
    return std::to_string(matches) + " matches";
}

}  // namespace tallpine
