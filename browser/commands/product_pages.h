// The product web site's pages that Tallpine carries and shows when the
// site cannot be reached (platform/core/product_pages.h says when): the
// start page, made from the program's own catalogues (the site directory
// as in the menus, the site tabs, the search services), and the help page,
// the user guide (data/help/user-guide.md, also the README's user guide).
// Plain HTML and CSS, no script, nothing loaded from outside: such a page
// is shown with no base address of its own, so every link is absolute and
// the one picture is inline.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/product_pages.h"

namespace tallpine {

inline constexpr std::string_view kStartPageTitle = "Basketball Start Page";
inline constexpr std::string_view kHelpPageTitle = "Tallpine Help";

std::string startPageHtml();
std::string helpPageHtml();
// The copy for a product page: the start page also stands for the home
// button's page.
std::string productPageHtml(ProductPage page);
// The title of that copy, as its <title> gives it.
std::string_view productPageTitle(ProductPage page);

}  // namespace tallpine
