#include "platform/core/file_names.h"

namespace tallpine {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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

void trimEnd(std::string& text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
}

// The longest extension a long name keeps whole, dot included: enough for
// ".torrent" or ".flatpakref"; a longer "extension" is more likely a part of
// a title that holds a dot.
constexpr std::size_t kMaxExtensionBytes = 16;

// ".bin" of "stats.bin": the last dot and what follows, when that is short
// and has no blank; nothing for a name without one. The name has no leading
// dot, so there is always something before the extension.
std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot > kMaxExtensionBytes) return {};
    const std::string extension = name.substr(dot);
    if (extension.find(' ') != std::string::npos) return {};
    return extension;
}

// `at` moved back to the start of the character it falls in, so that
// keeping the bytes before it keeps whole characters only.
std::size_t characterStartAtOrBefore(const std::string& text, std::size_t at) {
    if (at >= text.size()) return text.size();
    while (at > 0 && continuation(static_cast<unsigned char>(text[at]))) --at;
    return at;
}

}  // namespace

std::string safeFileName(std::string_view name, std::string_view fallback) {
    const std::string valid = validUtf8(name);
    // A run of unsafe characters, with the blanks on either side of it,
    // becomes one blank: "Q&A: News" is "Q&A News", not "Q&A  News". Blanks
    // the name has elsewhere stay as they are, so a safe name comes back
    // unchanged. Every unsafe character is ASCII, so no multi-byte
    // character is split here.
    std::string out;
    out.reserve(valid.size());
    bool afterUnsafe = false;  // the last character kept was a blank put for an unsafe one
    for (const char c : valid) {
        if (unsafe(static_cast<unsigned char>(c))) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += ' ';
            afterUnsafe = true;
        } else if (c != ' ' || !afterUnsafe) {
            out += c;
            afterUnsafe = false;
        }
    }
    const std::size_t first = out.find_first_not_of(". ");
    out.erase(0, first == std::string::npos ? out.size() : first);
    trimEnd(out);
    if (out.size() > kMaxFileNameBytes) {
        // The extension says what kind of file it is: the cut shortens the
        // part before it.
        const std::string extension = extensionOf(out);
        out.resize(out.size() - extension.size());
        out.resize(characterStartAtOrBefore(out, kMaxFileNameBytes - extension.size()));
        // The cut may leave a blank or a dot at the end.
        trimEnd(out);
        out += extension;
    }
    if (out.empty()) return std::string(fallback);
    return out;
}

std::string withExtension(std::string_view name, std::string_view extension,
                          std::span<const std::string_view> swapped) {
    const auto endsWith = [&](std::string_view end) {
        if (end.size() > name.size()) return false;
        const std::string_view tail = name.substr(name.size() - end.size());
        for (std::size_t i = 0; i < end.size(); ++i)
            if (asciiLower(tail[i]) != asciiLower(end[i])) return false;
        return true;
    };
    std::string_view stem = name;
    for (const std::string_view known : swapped) {
        // A name that is nothing but the extension keeps it as its name.
        if (name.size() > known.size() && endsWith(known)) {
            stem = name.substr(0, name.size() - known.size());
            break;
        }
    }
    return std::string(stem) + std::string(extension);
}

}  // namespace tallpine
