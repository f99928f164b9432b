// Query addresses: any engine key and any keyword bytes. A known key always
// gives an address that starts with its row's fixed part, whose keyword part
// holds only unreserved characters and %XX, and that decodes back to the
// keyword exactly; an unknown key gives nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "browser/search/engines.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallpine;
    if (size == 0) return 0;
    // The first byte picks a row (or, past the table, takes a key from the
    // input itself); the rest is the keyword.
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view key, keyword = input;
    const std::size_t pick = data[0];
    if (pick < kEngines.size()) {
        key = kEngines[pick].key;
    } else {
        const auto split = input.find('\n');
        key = input.substr(0, split);
        keyword = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    }
    const auto address = queryAddress(kEngines, key, keyword);
    const EngineRow* row = nullptr;
    for (const EngineRow& r : kEngines)
        if (r.key == key && !row) row = &r;
    if (!row) {
        if (address) std::abort();
        return 0;
    }
    if (!address) std::abort();
    const std::string head = "http://" + std::string(row->host) + std::string(row->prefix) +
                             std::string(row->token) + std::string(row->prefixTail);
    if (address->compare(0, head.size(), head) != 0) std::abort();
    if (address->size() < head.size() + row->suffix.size()) std::abort();
    if (address->compare(address->size() - row->suffix.size(), row->suffix.size(), row->suffix) != 0) std::abort();
    const std::string_view encoded =
        std::string_view(*address).substr(head.size(), address->size() - head.size() - row->suffix.size());
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            if (i + 2 >= encoded.size()) std::abort();
            const int hi = hexValue(encoded[i + 1]), lo = hexValue(encoded[i + 2]);
            if (hi < 0 || lo < 0) std::abort();
            decoded += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                    c == '-' || c == '.' || c == '_' || c == '~';
            if (!unreserved) std::abort();
            decoded += c;
        }
    }
    if (decoded != keyword) std::abort();
    return 0;
}
