#include "browser/favorites/home_defaults.h"

#include "product.h"

namespace tallpine {

std::string productSiteAddress(const std::string& pathAndQuery) {
    return std::string("http://") + product::kHost + pathAndQuery;
}

std::string startPageDefault() { return productSiteAddress("/affiliates/?x=homepage&hp=basketball"); }
std::string homeButtonDefault() { return productSiteAddress("/basketball.htm"); }

}  // namespace tallpine
