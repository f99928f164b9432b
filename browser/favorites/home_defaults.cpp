/*
 * Both defaults are addresses on the product site, built from a path by productSiteAddress.
 */
#include "browser/favorites/home_defaults.h"

#include "about/maker.h"

namespace tallpine {

std::string startPageDefault() { return productSiteAddress("/affiliates/?x=homepage&hp=basketball"); }
std::string homeButtonDefault() { return productSiteAddress("/basketball.htm"); }

}  // namespace tallpine
