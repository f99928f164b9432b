// Item identifier lists: the shell's name for a folder, as a block of bytes.
// The block is a run of items, each starting with a 16-bit little-endian
// byte count that includes the count itself; an item whose count is 0 ends
// the list. Our shell puts one path component (UTF-8) in each item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallpine {

// The 16-bit count at the given address; 0 for a null address.
int ItemCount(const void* item);
// The next item (this one plus its count); null when this one's count is 0.
const void* NextItem(const void* item);
// The whole list's size in bytes, the terminating count included, as a
// signed 16-bit number: 0 for a null address, and 0 when the total would
// pass 32,767.
std::int16_t ItemListByteSize(const void* list);

// The list for a folder path: one item per component of the absolute path.
std::vector<std::uint8_t> itemListFromPath(const std::string& absolutePath);
// The folder path named by a list of the given size; nothing when the bytes
// do not form a well-made list (counts below 2, items past the end, no
// terminating count, a component that is empty, "." or "..", or holds a
// slash or a NUL).
std::optional<std::string> pathFromItemList(const std::uint8_t* list, std::size_t size);

}  // namespace tallpine
