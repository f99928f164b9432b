#include "browser/commands/help_addresses.h"

#include <array>

#include "about/maker.h"
#include "browser/favorites/home_defaults.h"
#include "platform/core/product.h"

namespace tallpine {

namespace {

// Where a parameter's value comes from.
enum class Source {
    Fixed,         // the text in the table
    DonationMail,  // the maker's donation address, its at-sign written "%40"
    LogoAddress,   // the logo on the product site; only the scheme's colon is encoded
};

struct DonationParameter {
    std::string_view key;
    Source source;
    std::string_view fixed;
};

// The payment service reads the parameters in this order.
//                      key              source                value when fixed
constexpr std::array<DonationParameter, 10> kDonationParameters{{
    {"business", Source::DonationMail, ""},
    {"item_name", Source::Fixed, "Tallpine+Donation"},
    {"item_number", Source::Fixed, "Tallpine+Donation"},
    {"amount", Source::Fixed, "10.00"},
    {"image_url", Source::LogoAddress, ""},
    {"no_shipping", Source::Fixed, "1"},
    {"no_note", Source::Fixed, "1"},
    {"tax", Source::Fixed, "0"},
    {"currency_code", Source::Fixed, "USD"},
    {"lc", Source::Fixed, "US"},
}};

std::string encodeAtSign(std::string_view address) {
    std::string out;
    for (char c : address) {
        if (c == '@')
            out += "%40";
        else
            out += c;
    }
    return out;
}

std::string valueOf(const DonationParameter& p, std::string_view productHost) {
    switch (p.source) {
        case Source::DonationMail: return encodeAtSign(makerMailAddress(kDonationMailbox, productHost));
        case Source::LogoAddress: return "http%3A//" + std::string(productHost) + "/norvaleb.gif";
        case Source::Fixed: break;
    }
    return std::string(p.fixed);
}

}  // namespace

std::string donationAddress(std::string_view productHost) {
    std::string address = "https://" + std::string(kPaymentHost) + "/xclick/";
    bool first = true;
    for (const DonationParameter& p : kDonationParameters) {
        if (!first) address += '&';
        first = false;
        address += std::string(p.key) + "=" + valueOf(p, productHost);
    }
    return address;
}

std::string donationAddress() { return donationAddress(product::kHost); }

std::string helpAddress() { return productSiteAddress("/tallpine/tallpinehelp.htm"); }

}  // namespace tallpine
