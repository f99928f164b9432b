// The maker of Tallpine, its product web site and its mail addresses. The
// maker's mail lives on the same domain as the product web site, so both
// follow the product host chosen at build time.
#pragma once

#include <string>
#include <string_view>

namespace tallpine {

inline constexpr std::string_view kMakerName = "Norvale";
// The maker's mailboxes: donations are paid to one, users write to the other.
inline constexpr std::string_view kDonationMailbox = "donate";
inline constexpr std::string_view kSupportMailbox = "support";

// The mail domain that goes with a product host: the host without a leading
// "www." and without a port ("www.tallpine.example" gives "tallpine.example").
std::string makerMailDomain(std::string_view productHost);
// mailbox "@" the mail domain of the product host.
std::string makerMailAddress(std::string_view mailbox, std::string_view productHost);

// An address on the product web site: "http://" + this build's product host
// + the path and query as given.
std::string productSiteAddress(std::string_view pathAndQuery);

// The support address of this build's product host.
std::string supportMailAddress();

}  // namespace tallpine
