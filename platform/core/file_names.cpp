#include "platform/core/file_names.h"

namespace tallpine {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 character at the start of `text`, or 0 when the
// bytes there are not one: a stray continuation byte, a cut-off sequence, an
// overlong form, a surrogate or a code point above U+10FFFF.
std::size_t characterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    char32_t point;
    char32_t least;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!continuation(byte(i))) return 0;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

// Each byte that does not start a whole character becomes U+FFFD.
std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        if (length == 0) {
            out += kReplacementCharacter;
            text.remove_prefix(1);
        } else {
            out += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return out;
}

bool unsafe(unsigned char c) {
    if (c < 0x20 || c == 0x7f) return true;
    return std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string safeFileName(std::string_view name, std::string_view fallback) {
    const std::string valid = validUtf8(name);
    // Unsafe characters become one blank per run. Every unsafe character is
    // ASCII, so no multi-byte character is split here.
    std::string out;
    out.reserve(valid.size());
    for (const char c : valid) {
        if (!unsafe(static_cast<unsigned char>(c))) out += c;
        else if (out.empty() || out.back() != ' ') out += ' ';
    }
    const std::size_t first = out.find_first_not_of(". ");
    out.erase(0, first == std::string::npos ? out.size() : first);
    if (out.size() > kMaxFileNameBytes) {
        std::size_t cut = kMaxFileNameBytes;
        while (cut > 0 && continuation(static_cast<unsigned char>(out[cut]))) --cut;
        out.resize(cut);
    }
    // Trimmed after the cut, which may leave a blank or a dot at the end.
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    if (out.empty()) return std::string(fallback);
    return out;
}

}  // namespace tallpine
