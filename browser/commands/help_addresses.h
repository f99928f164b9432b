// The two fixed addresses of the Help menu: the donation request at the
// payment service and the help page on the product web site.
#pragma once

#include <string>
#include <string_view>

namespace tallpine {

// The payment service that takes donations.
inline constexpr std::string_view kPaymentHost = "www.paypal.com";

// The donation request for a given product host: "https://" payment host
// "/xclick/" and then the parameters directly, with no "?" in between.
std::string donationAddress(std::string_view productHost);
// The donation request of this build's product host.
std::string donationAddress();
// "http://" product host "/tallpine/tallpinehelp.htm".
std::string helpAddress();

}  // namespace tallpine
