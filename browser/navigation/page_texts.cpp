/*
 * Builds the window caption from a page title and recognises the address-bar phrase by exact
 * comparison.
 */
#include "browser/navigation/page_texts.h"

namespace tallpine {

std::string pageCaption(std::string_view title) {
    std::string caption(kCaptionPrefix);
    caption += title;
    return caption;
}

bool isEasterEggPhrase(std::string_view addressText) { return addressText == kEasterEggPhrase; }

}  // namespace tallpine
