// Filter lists in the Adblock Plus syntax (EasyList, EasyPrivacy, the URLhaus
// malware list) turned into the web engine's own content-blocker rules, a
// JSON array the engine compiles once. Start reading at ContentRuleBuilder.
//
// The engine takes far less than the lists say, and it is unforgiving: one
// regular expression it does not support or one unknown load type rejects the
// whole compiled list, more than kMaxContentRules rules reject it too, and one
// CSS selector it cannot parse silently drops every selector of its batch. So
// this emits only what the engine accepts:
//  - url filters use its regular-expression subset: ASCII only, no
//    alternation, no counted repetition, no class escapes such as \d, and
//    the end anchor only as the last term;
//  - load types only from the table in content_rules.cpp;
//  - every selector is checked (isSupportedSelector) before it joins a batch.
// A filter it cannot express is skipped and counted under its reason
// (SkipReason), so that the share of each list that converts can be told.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tallpine {

// The engine refuses a list of more rules than this.
inline constexpr std::size_t kMaxContentRules = 150000;

// Generic hiding selectors go to the engine this many to a rule.
inline constexpr std::size_t kSelectorsPerRule = 250;

// Why a filter of a list did not become a rule.
enum class SkipReason : std::size_t {
    RegularExpression,  // a /regular expression/ filter
    UnsupportedOption,  // an option the engine has no equivalent for ($redirect=, $csp=, ...)
    TypeEngineLacks,    // only load types the engine cannot tell apart ($object)
    MixedDomains,       // sites both named and excluded, or a page exception limited to sites
    WildcardDomain,     // a site named as "example.*"
    NonAscii,           // a character outside ASCII in an address pattern or a site
    HidingException,    // $generichide, $elemhide, $specifichide: the engine cannot lift hiding alone
    ExtendedHiding,     // procedural hiding, scriptlets, HTML filters (#?#, #$#, ##+js, :has-text ...)
    InvalidSelector,    // a selector the engine would not parse
    MatchesEverything,  // a filter without pattern or condition: it would block every load
    OverLimit,          // beyond the engine's limit of rules
};
inline constexpr std::size_t kSkipReasonCount = 11;

// The reason in words, for the report.
std::string_view skipReasonText(SkipReason reason);

// What became of one list.
struct ListReport {
    std::string name;
    std::size_t filters = 0;    // lines that are filters (not blank, comment or header)
    std::size_t converted = 0;  // filters that became rules or parts of a rule
    std::array<std::size_t, kSkipReasonCount> skipped{};

    std::size_t skippedTotal() const;
    // Share of the filters that converted, in percent (100 for an empty list).
    double convertedPercent() const;
};

// Whether the engine's CSS parser takes `selector` as a selector list: type,
// universal, id, class and attribute selectors, the combinators, and the
// structural pseudo-classes (:not, :is, :where, :has once, :nth-child ...).
// Pseudo-elements, the lists' procedural extensions (:-abp-has, :has-text
// ...) and anything malformed are refused.
bool isSupportedSelector(std::string_view selector);

// The host of an http(s) address, lower case ("" for any other address):
// what the user allows ads on.
std::string blockingHost(std::string_view address);

// The allowed hosts as the settings file keeps them: host names separated by
// ";", lower case, each once, in the order given. Reading skips empty and
// repeated names and anything that is no host name.
std::vector<std::string> parseHostList(std::string_view text);
std::string hostListText(const std::vector<std::string>& hosts);

// The page's context-menu item: "Allow ads on <host>" while the host's pages
// are blocked, "Block ads on <host>" once they are allowed.
std::string blockingMenuLabel(std::string_view host, bool allowed);

// Reads lists one after another and writes the engine's JSON for all of
// them. Exceptions (@@, #@#) lift rules of the same list only, so every list
// the user is to have goes into one builder.
class ContentRuleBuilder {
public:
    ContentRuleBuilder();
    ~ContentRuleBuilder();
    ContentRuleBuilder(const ContentRuleBuilder&) = delete;
    ContentRuleBuilder& operator=(const ContentRuleBuilder&) = delete;

    // Reads one list's text, line by line (LF or CRLF).
    void addList(std::string_view name, std::string_view text);

    // The JSON array: blocking rules, hiding rules, then the exceptions
    // (which must follow what they lift), then one rule that lifts
    // everything on pages of the allowed hosts (exact host names, lower
    // case; the others are ignored). Rules beyond kMaxContentRules are left
    // out and counted against their list.
    std::string json(const std::vector<std::string>& allowedHosts);

    // One report per list, in the order added; final once json() has run.
    const std::vector<ListReport>& reports() const;
    // The rules the last json() wrote.
    std::size_t ruleCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The reports as lines of text: per list, the share that converted and the
// count under each reason that occurred.
std::string reportText(const std::vector<ListReport>& reports);

}  // namespace tallpine
