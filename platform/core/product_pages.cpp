/*
 * Recognises the product site's shipped pages by scheme, host and path. From how a load failed, it
 * decides whether the shipped copy replaces the failed page. productPageAt strips the web scheme
 * and matches the host ignoring case. It then looks up the path in kPagePaths, with the query and
 * fragment cut off.
 */
#include "platform/core/product_pages.h"

#include <array>

namespace tallpine {

namespace {

struct PagePath {
    std::string_view path;
    ProductPage page;
};

//                                            path                          page
constexpr std::array<PagePath, 5> kPagePaths{{
    {"", ProductPage::Start},
    {"/", ProductPage::Start},
    {"/affiliates/", ProductPage::Start},
    {"/basketball.htm", ProductPage::Home},
    {"/tallpine/tallpinehelp.htm", ProductPage::Help},
}};

// The folding covers ASCII letters only and does not depend on the C locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// What follows "scheme://" when the scheme is http or https; nullopt otherwise.
std::optional<std::string_view> afterWebScheme(std::string_view address) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (address.size() >= scheme.size() && equalsIgnoringCase(address.substr(0, scheme.size()), scheme))
            return address.substr(scheme.size());
    }
    return std::nullopt;
}

}  // namespace

std::optional<ProductPage> productPageAt(std::string_view address, std::string_view productHost) {
    const auto rest = afterWebScheme(address);
    if (!rest || productHost.empty()) return std::nullopt;
    const std::size_t hostEnd = rest->find_first_of("/?#");
    const std::string_view host = rest->substr(0, hostEnd);
    // A port or a user name in the authority makes it differ from the bare product host.
    if (!equalsIgnoringCase(host, productHost)) return std::nullopt;
    std::string_view path = hostEnd == std::string_view::npos ? std::string_view() : rest->substr(hostEnd);
    path = path.substr(0, path.find_first_of("?#"));
    // Paths compare with case, unlike the host: "/Basketball.htm" names no page.
    for (const PagePath& row : kPagePaths)
        if (path == row.path) return row.page;
    return std::nullopt;
}

std::optional<ProductPage> shippedCopyFor(std::string_view address, LoadFailure failure,
                                          std::string_view productHost) {
    // NoAnswer and AnswerWithoutPage both go on to the address check.
    if (failure == LoadFailure::Other) return std::nullopt;
    return productPageAt(address, productHost);
}

}  // namespace tallpine
