/*
 * Builds the About window's texts and link addresses from the product constants and the maker's
 * address helpers; each call returns a fresh string and keeps no state.
 */
#include "about/about_texts.h"

#include "about/maker.h"
#include "platform/core/product.h"

namespace tallpine {

std::string versionLabel(int major, int minor, int revision) {
    // For example, versionLabel(2, 10, 3) gives "Version 2.10.3".
    return "Version " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

std::string productVersionLabel() {
    return versionLabel(product::kVersionMajor, product::kVersionMinor, product::kVersionRevision);
}

std::string productSiteRoot() { return productSiteAddress(""); }
std::string productPageAddress() { return productSiteAddress("/tallpine/"); }
std::string supportMailDocument() { return "mailto:" + supportMailAddress(); }
std::string trademarkNotice() {
    return std::string(product::kTitle) + " is a trademark of " + std::string(kMakerName) + ".";
}

}  // namespace tallpine
