// Item identifier lists: any bytes given to the decoder, and any folder path
// turned into a list and back. The decoder never reads past the bytes it is
// given; a list it accepts measures, with the terminating count, no more than
// its bytes; a path made into a list comes back as the same path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/module1.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallpine;
    // The decoder gets exactly the input (a copy, so that the sanitizer
    // sees any read past its end).
    std::vector<std::uint8_t> exact(data, data + size);
    const auto path = pathFromItemList(exact.data(), exact.size());

    // The measuring routine has no size to go by: it walks counts until a
    // zero one. Behind the input lies enough zeroed memory for any walk it
    // may take (it gives up past 32,767 bytes).
    std::vector<std::uint8_t> padded(size + 65536 + 4, 0);
    if (size) std::memcpy(padded.data(), data, size);
    const int measured = ItemListByteSize(padded.data());
    if (measured < 0) std::abort();
    if (path && size <= 32765 && (measured == 0 || static_cast<std::size_t>(measured) > size)) std::abort();

    if (path) {
        // A path decoded from a list is well made: rebuilt as a list, it
        // decodes to itself.
        const auto rebuilt = itemListFromPath(*path);
        const auto again = pathFromItemList(rebuilt.data(), rebuilt.size());
        if (!again || *again != *path) std::abort();
        if (rebuilt.size() <= 32767 && ItemListByteSize(rebuilt.data()) != static_cast<int>(rebuilt.size()))
            std::abort();
    }
    return 0;
}
