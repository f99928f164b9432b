#include "platform/core/refused_ports.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tallpine {

namespace {

// The web's list of bad ports, which every browser engine keeps the same,
// in ascending order.
constexpr std::array<std::uint16_t, 82> kRefusedPorts = {
    1,    7,    9,    11,   13,   15,   17,   19,   20,   21,   22,   23,   25,   37,   42,   43,   53,
    69,   77,   79,   87,   95,   101,  102,  103,  104,  109,  110,  111,  113,  115,  117,  119,  123,
    135,  137,  139,  143,  161,  179,  389,  427,  465,  512,  513,  514,  515,  526,  530,  531,  532,
    540,  548,  554,  556,  563,  587,  601,  636,  989,  990,  993,  995,  1719, 1720, 1723, 2049, 3659,
    4045, 4190, 5060, 5061, 6000, 6566, 6665, 6666, 6667, 6668, 6669, 6679, 6697, 10080,
};
static_assert(std::is_sorted(kRefusedPorts.begin(), kRefusedPorts.end()));

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The part after "scheme://" for the web's schemes; nothing for others.
std::string_view afterWebScheme(std::string_view address) {
    for (const std::string_view scheme : {"http://", "https://", "ws://", "wss://"}) {
        if (address.size() < scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size() && same; ++i) same = lower(address[i]) == scheme[i];
        if (same) return address.substr(scheme.size());
    }
    return {};
}

}  // namespace

bool onRefusedPort(std::string_view address) {
    std::string_view authority = afterWebScheme(address);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // A user name and password come before the host.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // The port follows the last colon, unless that colon is inside an IPv6
    // address in brackets.
    const auto colon = authority.rfind(':');
    if (colon == std::string_view::npos) return false;
    const auto bracket = authority.rfind(']');
    if (bracket != std::string_view::npos && bracket > colon) return false;
    const std::string_view digits = authority.substr(colon + 1);
    if (digits.empty() || digits.size() > 5) return false;
    unsigned port = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        port = port * 10 + static_cast<unsigned>(c - '0');
    }
    if (port > 65535) return false;
    return std::binary_search(kRefusedPorts.begin(), kRefusedPorts.end(), static_cast<std::uint16_t>(port));
}

}  // namespace tallpine
