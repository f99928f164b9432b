// What the About window shows and where its links lead: pure text and
// arithmetic, no widgets.
#pragma once

#include <string>


namespace tallpine {


// "Version " + major "." minor "." revision, each in plain decimal.
std::string versionLabel(int major, int minor, int revision);
// The label for this build's version.
std::string productVersionLabel();

// The product web site's root address ("http://" + host, no path): where
// "Developed by:", "Norvale", the picture and the icon lead, and the
// picture's tooltip.
std::string productSiteRoot();
// The product's own page, shown as Label4's text.
std::string productPageAddress();
// The document the trademark notice opens: a new mail to the support address.
std::string supportMailDocument();
// The trademark notice (Label2).
std::string trademarkNotice();

}  // namespace tallpine
