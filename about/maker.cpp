#include "about/maker.h"

#include "platform/core/product.h"

namespace tallpine {

std::string makerMailDomain(std::string_view productHost) {
    std::string_view domain = productHost;
    if (domain.starts_with("www.")) domain.remove_prefix(4);
    // A host given with a port (a test server, say) still yields a mail domain.
    if (const auto colon = domain.find(':'); colon != std::string_view::npos) domain = domain.substr(0, colon);
    return std::string(domain);
}

std::string makerMailAddress(std::string_view mailbox, std::string_view productHost) {
    return std::string(mailbox) + "@" + makerMailDomain(productHost);
}

std::string productSiteAddress(std::string_view pathAndQuery) {
    return std::string("http://") + product::kHost + std::string(pathAndQuery);
}

std::string supportMailAddress() { return makerMailAddress(kSupportMailbox, product::kHost); }

}  // namespace tallpine
