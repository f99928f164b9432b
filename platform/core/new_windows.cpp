/*
 * Decides which addresses a page may open in a new window, from a fixed set of allowed schemes
 * compared without regard to case. A blob: address is allowed only when its embedded origin
 * matches the opener's. originLength supplies that check by measuring the scheme-and-host prefix
 * of both addresses.
 */
#include "platform/core/new_windows.h"

#include <algorithm>
#include <cctype>

namespace tallpine {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads b for as long as a.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string_view::size_type originLength(std::string_view address) {
    const auto colon = address.find("://");
    // An address that starts with "://" has no scheme, so it has no origin.
    if (colon == std::string_view::npos || colon == 0) return 0;
    // The scheme is letters, digits, '+', '-' and '.', starting with a letter.
    if (!std::isalpha(static_cast<unsigned char>(address[0]))) return 0;
    for (std::string_view::size_type i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
    }
    const auto end = address.find_first_of("/?#", colon + 3);
    const auto length = end == std::string_view::npos ? address.size() : end;
    return length == colon + 3 ? 0 : length;  // "http://" alone names no host
}

bool pageMayOpenWindow(std::string_view target, std::string_view openerAddress) {
    if (target.empty() || sameIgnoringCase(target, "about:blank")) return true;
    if (startsWithIgnoringCase(target, "http://") || startsWithIgnoringCase(target, "https://")) return true;
    if (startsWithIgnoringCase(target, "javascript:")) return true;
    if (startsWithIgnoringCase(target, "blob:")) {
        // "blob:https://host:8080/uuid": the origin that made it comes first.
        const std::string_view inner = target.substr(5);
        const auto made = originLength(inner);
        const auto opener = originLength(openerAddress);
        return made != 0 && opener != 0 && sameIgnoringCase(inner.substr(0, made), openerAddress.substr(0, opener));
    }
    return false;
}

}  // namespace tallpine
