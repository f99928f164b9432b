/*
 * Reads, sizes, builds and parses item identifier lists. ItemCount and NextItem walk a list in
 * memory, and ItemListByteSize sums that walk. itemListFromPath and pathFromItemList convert
 * between an absolute path and a list, in opposite directions. Each item's count covers its own
 * two bytes plus the component's bytes.
 */
#include "platform/core/module1.h"

#include <cstring>
#include <limits>

namespace tallpine {

namespace {
// Low byte first: bytes 0x05 0x00 read as 5.
int readCount(const std::uint8_t* at) { return at[0] | (at[1] << 8); }
}  // namespace

int ItemCount(const void* item) {
    if (!item) return 0;
    return readCount(static_cast<const std::uint8_t*>(item));
}

const void* NextItem(const void* item) {
    const int count = ItemCount(item);
    if (count == 0) return nullptr;
    return static_cast<const std::uint8_t*>(item) + count;
}

std::int16_t ItemListByteSize(const void* list) {
    if (!list) return 0;
    constexpr int kMax = std::numeric_limits<std::int16_t>::max();
    int total = 0;
    const void* item = list;
    while (item) {
        total += ItemCount(item);
        // Checked after each item, so a long list gives 0 before the sum is narrowed to 16 bits.
        if (total > kMax) return 0;
        item = NextItem(item);
    }
    // The 2 adds the terminating zero count, which the walk counted as no bytes.
    if (total + 2 > kMax) return 0;
    return static_cast<std::int16_t>(total + 2);
}

std::vector<std::uint8_t> itemListFromPath(const std::string& absolutePath) {
    std::vector<std::uint8_t> list;
    std::size_t start = 0;
    // Empty components from leading, doubled or trailing slashes are skipped. "/usr/lib" gives
    // 5,0,'u','s','r', 5,0,'l','i','b', 0,0, twelve bytes in all, and "" gives the terminator
    // alone.
    while (start <= absolutePath.size()) {
        std::size_t end = absolutePath.find('/', start);
        if (end == std::string::npos) end = absolutePath.size();
        const std::string component = absolutePath.substr(start, end - start);
        if (!component.empty()) {
            const std::size_t count = component.size() + 2;
            list.push_back(static_cast<std::uint8_t>(count & 0xff));
            list.push_back(static_cast<std::uint8_t>((count >> 8) & 0xff));
            list.insert(list.end(), component.begin(), component.end());
        }
        start = end + 1;
    }
    list.push_back(0);
    list.push_back(0);
    return list;
}

std::optional<std::string> pathFromItemList(const std::uint8_t* list, std::size_t size) {
    if (!list) return std::nullopt;
    std::string path;
    std::size_t at = 0;
    while (true) {
        if (at + 2 > size) return std::nullopt;
        const int count = readCount(list + at);
        if (count == 0) break;
        // A count under 3 would give an empty component or fail to move past its own count bytes.
        if (count < 3 || at + static_cast<std::size_t>(count) > size) return std::nullopt;
        const std::string component(reinterpret_cast<const char*>(list + at + 2), static_cast<std::size_t>(count) - 2);
        if (component == "." || component == ".." || component.find('/') != std::string::npos ||
            component.find('\0') != std::string::npos)
            return std::nullopt;
        path += '/';
        path += component;
        at += static_cast<std::size_t>(count);
    }
    // A list holding only the terminator names the root.
    return path.empty() ? std::string("/") : path;
}

}  // namespace tallpine
