#include "about/about_texts.h"

#include "about/maker.h"
#include "browser/favorites/home_defaults.h"
#include "product.h"

namespace tallpine {

std::string versionLabel(int major, int minor, int revision) {
    return "Version " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

std::string productVersionLabel() {
    return versionLabel(product::kVersionMajor, product::kVersionMinor, product::kVersionRevision);
}

std::string productSiteRoot() { return productSiteAddress(""); }
std::string productPageAddress() { return productSiteAddress("/tallpine/"); }
std::string supportMailDocument() { return "mailto:" + supportMailAddress(); }
std::string trademarkNotice() {
    return std::string(kApplicationTitle) + " is a trademark of " + std::string(kMakerName) + ".";
}

Position centredPlacement(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    // Integer halves, as the screen's units are whole; a window larger than
    // the screen gets a negative corner and overhangs both sides evenly.
    return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
}

}  // namespace tallpine
