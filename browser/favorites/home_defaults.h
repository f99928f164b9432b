// The home page's defaults on the product web site. Each reader of the home
// setting has its own default: the start page (the first tab's target) is the
// affiliate page, while the home button and Set My Home Page's proposal use
// the basketball page; the Search button's tooltip defaults to no text.
#pragma once

#include <string>

namespace tallpine {

std::string startPageDefault();   // "http://" host "/affiliates/?x=homepage&hp=basketball"
std::string homeButtonDefault();  // "http://" host "/basketball.htm"

}  // namespace tallpine
