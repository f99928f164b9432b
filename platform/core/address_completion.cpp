#include "platform/core/address_completion.h"

namespace tallpine {

namespace {

bool asciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool asciiDigit(char c) { return c >= '0' && c <= '9'; }

bool hasScheme(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !asciiLetter(text[0])) return false;
    for (const char c : text.substr(0, colon))
        if (!(asciiLetter(c) || asciiDigit(c) || c == '+' || c == '-' || c == '.')) return false;
    // "host:port/..." has digits after the colon; a scheme does not.
    return !(colon + 1 < text.size() && asciiDigit(text[colon + 1]));
}

// The bytes a file:// address carries as they are: letters, digits, the path
// separator and the marks GLib leaves alone in a path (!$&'()*+,-.:=@_~).
// Everything else, blanks, '#', '?', '%' and every byte of a non-ASCII
// character included, is written %XX with capital hex digits.
bool plainInPath(char c) {
    return asciiLetter(c) || asciiDigit(c) || std::string_view("/!$&'()*+,-.:=@_~").find(c) != std::string_view::npos;
}

std::string fileAddress(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    address.reserve(address.size() + path.size());
    for (const char c : path) {
        if (plainInPath(c)) {
            address += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0x0F];
        }
    }
    return address;
}

}  // namespace

std::string completeAddress(std::string_view typed) {
    if (typed.empty()) return "about:blank";
    if (hasScheme(typed)) return std::string(typed);
    if (typed.front() == '/') return fileAddress(typed);
    return "http://" + std::string(typed);
}

}  // namespace tallpine
