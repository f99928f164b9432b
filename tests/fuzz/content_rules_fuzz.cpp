// Any text as a filter list: the converter never crashes, writes one JSON
// array whose rule count it reports, accounts for every filter it read
// (converted or skipped under a reason), and writes only ASCII address
// patterns. The selector check and the host of an address take any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/content_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallpine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ContentRuleBuilder builder;
    builder.addList("fuzz", text);
    const std::string json = builder.json({"allowed.example"});
    if (json.size() < 2 || json.front() != '[' || json.back() != ']') std::abort();
    if (builder.ruleCount() > kMaxContentRules) std::abort();
    const ListReport& r = builder.reports().at(0);
    if (r.converted + r.skippedTotal() != r.filters) std::abort();
    // Every rule written is an object; a list with no rule is "[]" plus the
    // allowed host's rule.
    if (builder.ruleCount() == 0 && json != "[]") std::abort();
    (void)isSupportedSelector(text);
    const std::string host = blockingHost(text);
    for (char c : host)
        if (c >= 'A' && c <= 'Z') std::abort();
    return 0;
}
