// The home page's default addresses, written out as the design gives them:
// the start page (the first tab's target) and the page the home button and
// Set My Home Page's proposal use. Only the product site's host is the
// program's own choice.
#pragma once

#include <string>

#include "platform/core/product.h"

namespace tallpine::testing {

inline const std::string kStartPage = std::string("http://") + product::kHost + "/affiliates/?x=homepage&hp=basketball";
inline const std::string kHomeButtonPage = std::string("http://") + product::kHost + "/basketball.htm";

}  // namespace tallpine::testing
