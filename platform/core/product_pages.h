// The product web site's own pages that the program carries a copy of: the
// start page (the affiliate page, also the site's root), the home button's
// page and the help page. When a load of one of them fails because the
// site does not answer at all (its name is not found, the connection is
// refused or times out, the computer is offline), the page area shows the
// copy instead of the failed-load page; the request itself still goes out
// exactly as addressed, so a reachable site always shows its own page.
#pragma once

#include <optional>
#include <string_view>

namespace tallpine {

enum class ProductPage {
    Start,  // "/affiliates/" (whatever its query) and the site root
    Home,   // "/basketball.htm"
    Help,   // "/tallpine/tallpinehelp.htm"
};

// How a load ended without a page to show.
enum class LoadFailure {
    NoAnswer,           // no server answered: name not found, refused, timed out, offline, proxy could not connect
    AnswerWithoutPage,  // an error status with nothing to show (an empty 502, say)
    Other,              // anything else: a server's answer the browser cannot show, an untrusted certificate, ...
};

// The product page an address names: "http" or "https", the product host
// (letters in any case, no port, no user) and one of the paths above; the
// query and the fragment do not matter. Nothing for any other address.
std::optional<ProductPage> productPageAt(std::string_view address, std::string_view productHost);

// The copy to show in place of a failed load of `address`, if any: only a
// product page, and only when no server gave a page of its own.
std::optional<ProductPage> shippedCopyFor(std::string_view address, LoadFailure failure,
                                          std::string_view productHost);

}  // namespace tallpine
