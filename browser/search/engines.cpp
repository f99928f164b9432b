// Query addresses of the engine catalogue and the engine item of a key.
#include "browser/search/engines.h"

namespace tallpine {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string encodeQueryValue(std::string_view keyword) {
    // Put in raw, "&" would start a new query key, "#" would end the query
    // and "+" would arrive as a space, so the service would get only part of
    // the keyword. Unreserved characters stay as typed, so a plain keyword
    // gives the very address it always did.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(keyword.size());
    for (char ch : keyword) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> queryAddress(std::span<const EngineRow> engines, std::string_view engineKey,
                                        std::string_view keyword) {
    for (const EngineRow& row : engines) {
        if (row.key != engineKey) continue;
        std::string address = "http://";
        address += row.host;
        address += row.prefix;
        address += row.token;
        address += row.prefixTail;
        address += encodeQueryValue(keyword);
        address += row.suffix;
        return address;
    }
    return std::nullopt;
}

const EngineItem* engineItemFor(std::span<const EngineItem> items, std::string_view engineKey) {
    // The empty key searches the general search portal, as "search" does.
    const std::string_view key = engineKey.empty() ? std::string_view("search") : engineKey;
    for (const EngineItem& item : items)
        if (!item.key.empty() && item.key == key) return &item;
    return nullptr;
}

}  // namespace tallpine
