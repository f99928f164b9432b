// Start at ContentRuleBuilder::addList: each line is a comment, a hiding
// filter (site list, "##" or "#@#", selector) or a network filter
// ("@@" for an exception, an address pattern, "$" and its options). The
// pieces each turn into the engine's terms on their own: the pattern
// (urlFilter), the options (readOptions), the selector
// (isSupportedSelector); json() then puts the rules in the order the
// engine needs.
#include "platform/core/content_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

namespace tallpine {

namespace {

// ---- Load types ----

enum TypeBit : unsigned {
    // One bit per load type, so a filter's types are a mask; trigger() tests these bits against
    // kEngineTypes to write the engine's names.
    kTopDocument = 1u << 0,
    kChildDocument = 1u << 1,
    kImage = 1u << 2,
    kStyleSheet = 1u << 3,
    kScript = 1u << 4,
    kFont = 1u << 5,
    kFetch = 1u << 6,
    kWebSocket = 1u << 7,
    kOther = 1u << 8,
    kMedia = 1u << 9,
    kPopup = 1u << 10,
    kPing = 1u << 11,
};
// Twelve bits, one for each TypeBit; trigger() leaves out "resource-type" entirely when a filter's
// mask equals this.
constexpr unsigned kAllTypes = (1u << 12) - 1;
// What a filter without a type option applies to in the lists' syntax:
// everything but the page itself and pop-ups.
constexpr unsigned kDefaultTypes = kAllTypes & ~(kTopDocument | kPopup);

// The engine's names of its load types; the only ones ever written.
struct EngineType {
    unsigned bit;
    std::string_view name;
};
// trigger() walks this table in order, so a rule's resource-type array lists names in bit order,
// whatever order the filter's options named them in.
constexpr EngineType kEngineTypes[] = {
    // bit            engine's name
    {kTopDocument, "top-document"}, {kChildDocument, "child-document"}, {kImage, "image"},
    {kStyleSheet, "style-sheet"},   {kScript, "script"},                {kFont, "font"},
    {kFetch, "fetch"},              {kWebSocket, "websocket"},          {kOther, "other"},
    {kMedia, "media"},              {kPopup, "popup"},                  {kPing, "ping"},
};

// The lists' type options. Bits 0: a type the engine cannot tell apart
// from others (plug-in objects), so a filter for it alone is skipped.
struct ListType {
    std::string_view option;
    unsigned bits;
};
// readOptions looks up an option name here with any "~" removed; aliases such as "css" and
// "stylesheet" share a bit, and an entry of 0 sets namedTypeEngineLacks instead of adding a bit.
constexpr ListType kListTypes[] = {
    // option            engine types
    {"script", kScript},
    {"image", kImage},
    {"stylesheet", kStyleSheet},
    {"css", kStyleSheet},
    {"xmlhttprequest", kFetch},
    {"xhr", kFetch},
    {"subdocument", kChildDocument},
    {"frame", kChildDocument},
    {"document", kTopDocument},
    {"doc", kTopDocument},
    {"popup", kPopup},
    {"media", kMedia},
    {"font", kFont},
    {"ping", kPing},
    {"beacon", kPing},
    {"websocket", kWebSocket},
    {"other", kOther},
    {"object", 0},
    {"object-subrequest", 0},
};

// Options that change what a filter does in ways the engine has no
// equivalent for (redirecting, rewriting, headers, ...), and those that
// only limit hiding. Any other unknown option is unsupported too.
constexpr std::string_view kHidingExceptionOptions[] = {"generichide", "ghide", "elemhide", "ehide",
                                                         "specifichide", "shide"};

// Procedural and scriptlet extensions of the hiding syntax.
constexpr std::string_view kExtendedSeparators[] = {"#?#", "#@?#", "#$#", "#@$#", "#%#", "#@%#", "$$", "$@$"};
// isProcedural rejects a selector that contains any of these anywhere, even inside an attribute
// value or a string.
constexpr std::string_view kProceduralPseudos[] = {
    ":-abp-", ":has-text(", ":contains(", ":upward(", ":xpath(", ":style(", ":remove(", ":matches-css",
    ":min-text-length(", ":watch-attr(", ":others(", ":matches-path(", ":matches-attr(", ":matches-media(",
    ":matches-prop(", ":if(", ":if-not(", ":nth-ancestor(", ":remove-attr(", ":remove-class(", ":shadow"};

// Any byte of 0x80 or above fails; patterns, site names and selectors with such bytes are skipped
// as NonAscii.
bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ASCII-only lowering that does not depend on the locale, unlike std::tolower.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A line of a hosts-style list: nothing but a host name.
bool isBareHost(std::string_view s) {
    // Needs at least three characters, a dot, and a letter or digit at both ends:
    // "ads.example.com" qualifies, "localhost" and ".example.com" do not.
    if (s.size() < 3 || s.find('.') == std::string_view::npos) return false;
    if (!isAlnum(s.front()) || !isAlnum(s.back())) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return isAlnum(c) || c == '.' || c == '-'; });
}

void appendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendJsonArray(std::string& out, const std::vector<std::string>& items) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        appendJsonString(out, items[i]);
    }
    out += ']';
}

// ---- Address patterns ----

// The part of an address that separates ("^"): anything but a letter, a
// digit or one of _ - . %.
constexpr std::string_view kSeparator = "[^a-zA-Z0-9_.%-]";
// "||": the scheme (http, https, ws, wss) and any subdomains in front of
// the host. Kept this simple on purpose: the engine compiles the list's
// hundred thousand host rules into one automaton, and a richer prefix makes
// it larger and slower to build.
constexpr std::string_view kHostAnchor = "^[a-z]+://([^/]*\\.)?";

struct UrlFilter {
    std::string regex;
    bool hostOnly = false;  // the pattern is "||host^" or "||host": a site as a whole
};

// The pattern of a network filter as the engine's regular expression;
// nothing when it cannot be written in the engine's subset.
std::optional<UrlFilter> urlFilter(std::string_view p, SkipReason& why) {
    // Example: "||ads.example.com^" gives kHostAnchor + "ads\.example\.com[/:]" with hostOnly
    // true; "/banner^" gives "/banner([^a-zA-Z0-9_.%-].*)?$" with hostOnly false.
    if (!isAscii(p)) {
        why = SkipReason::NonAscii;
        return std::nullopt;
    }
    UrlFilter f;
    // "||" and "|" are checked in that order, so a leading "||" never counts as a start anchor
    // followed by "|".
    const bool host = p.substr(0, 2) == "||";
    const bool start = !host && p.substr(0, 1) == "|";
    if (host) p.remove_prefix(2);
    if (start) p.remove_prefix(1);
    // A trailing "|" anchors the end; it is taken off here and written back as "$" at the end,
    // unless a final "^" has already written one.
    bool end = !p.empty() && p.back() == '|';
    if (end) p.remove_suffix(1);
    // Leading and trailing wildcards add nothing to a search.
    if (!host && !start)
        while (!p.empty() && p.front() == '*') p.remove_prefix(1);
    if (!end)
        while (!p.empty() && p.back() == '*') p.remove_suffix(1);

    std::string& out = f.regex;
    if (host) out = kHostAnchor;
    if (start) out = "^";
    bool inHost = host;
    // hostOnly starts true only when something follows "||"; any wildcard, odd character or inner
    // "^" below clears it.
    f.hostOnly = host && !p.empty();
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        const bool last = i + 1 == p.size();
        if (c == '*') {
            // Consecutive stars collapse: "a**b" becomes "a.*b", not "a.*.*b".
            if (out.size() < 2 || out.compare(out.size() - 2, 2, ".*") != 0) out += ".*";
            inHost = false;
            f.hostOnly = false;
        } else if (c == '^') {
            // A host is always followed by its path or its port. Elsewhere a
            // separator at the end also matches the end of the address; the
            // engine has no alternation, so "separator or end" is "a
            // separator and anything, or nothing, then the end".
            if (inHost) {
                // Right after the host the separator can only be the start of the path or the
                // port, so "||example.com^" needs a '/' or ':' directly after the host.
                out += "[/:]";
            } else if (last) {
                out += "(";
                out += kSeparator;
                out += ".*)?$";
                // The end has been written as part of the optional group, so the "$" of a trailing
                // "|" must not be added a second time.
                end = false;
            } else {
                out += kSeparator;
            }
            // A "^" with more pattern after it means the pattern names more than a site.
            if (!last) f.hostOnly = false;
            inHost = false;
        } else if (isAlnum(c) || c == '-' || c == '_') {
            out += c;
        } else if (c == '.') {
            out += "\\.";
        } else {
            // Regex metacharacters are escaped; '/', ':', '=', '&' and the like pass as literals
            // and also end the host part.
            if (std::string_view("+?()[]{}\\$|").find(c) != std::string_view::npos) out += '\\';
            out += c;
            inHost = false;
            f.hostOnly = false;
        }
    }
    if (end) out += '$';
    // A pattern of stars alone with no anchor leaves nothing, which becomes ".*"; network() then
    // skips such a block as MatchesEverything.
    if (out.empty()) out = ".*";
    return f;
}

// ---- Options ----

struct Options {
    unsigned types = 0;         // named types
    unsigned negatedTypes = 0;  // ~type
    bool anyType = false;       // $all
    // Set when a type option maps to no engine type ("object"): "$object" then yields no types at
    // all and is skipped as TypeEngineLacks, rather than falling back to the default types.
    bool namedTypeEngineLacks = false;
    int party = 0;  // 0 any, 1 first-party, 3 third-party
    bool caseSensitive = false;
    std::vector<std::string> ifDomains;
    std::vector<std::string> unlessDomains;
};

// Reads "a.com|~b.com" (or the comma-separated sites of a hiding filter)
// into sites that are named and sites that are excluded, each written as
// the engine's "this site and its subdomains".
bool readDomains(std::string_view list, char separator, std::vector<std::string>& in, std::vector<std::string>& out,
                 SkipReason& why) {
    // Each entry is cut at the separator; "~" moves it to the excluded sites, and empty entries
    // ("a.com||b.com", a lone "~") are passed over.
    while (!list.empty()) {
        const auto cut = list.find(separator);
        std::string_view d = list.substr(0, cut);
        list = cut == std::string_view::npos ? std::string_view() : list.substr(cut + 1);
        const bool negated = !d.empty() && d.front() == '~';
        if (negated) d.remove_prefix(1);
        if (d.empty()) continue;
        if (!isAscii(d)) {
            why = SkipReason::NonAscii;
            return false;
        }
        // "example.*" (a wildcard top level) and "/regex/" entries cannot be written as an engine
        // site, so the whole filter fails.
        if (d.back() == '*' || d.front() == '/') {
            why = SkipReason::WildcardDomain;
            return false;
        }
        (negated ? out : in).push_back("*" + lowered(d));
    }
    return true;
}

// Options are applied left to right, so a later party option wins: "third-party,first-party"
// leaves party at 1. Returns false with `why` set on the first option that cannot be converted.
bool readOptions(std::string_view text, bool exception, Options& o, SkipReason& why) {
    while (!text.empty()) {
        const auto cut = text.find(',');
        std::string_view opt = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        // The name keeps its "~" and is lowered; the value is everything after the first '=' of
        // this option, left as it is.
        const std::string name = lowered(opt.substr(0, opt.find('=')));
        const std::string_view value = opt.find('=') == std::string_view::npos ? "" : opt.substr(opt.find('=') + 1);
        const bool negated = !name.empty() && name.front() == '~';
        const std::string_view bare = negated ? std::string_view(name).substr(1) : std::string_view(name);
        if (bare == "third-party" || bare == "3p") {
            // "~third-party" means first-party, and "~first-party" means third-party.
            o.party = negated ? 1 : 3;
        } else if (bare == "first-party" || bare == "1p") {
            o.party = negated ? 3 : 1;
        } else if ((name == "domain" || name == "from") && !value.empty()) {
            if (!readDomains(value, '|', o.ifDomains, o.unlessDomains, why)) return false;
        } else if (name == "all") {
            o.anyType = true;
        } else if (name == "match-case") {
            o.caseSensitive = true;
        } else if (name == "important") {
            // Exceptions are only ever in the same list as their filters,
            // and none of these lists lifts an important filter.
        } else if (std::find(std::begin(kHidingExceptionOptions), std::end(kHidingExceptionOptions), name) !=
                   std::end(kHidingExceptionOptions)) {
            // For an exception these options only limit hiding, so they get their own reason; for
            // a blocking filter they count as an unsupported option.
            why = exception ? SkipReason::HidingException : SkipReason::UnsupportedOption;
            return false;
        } else {
            const auto type = std::find_if(std::begin(kListTypes), std::end(kListTypes),
                                           [&](const ListType& t) { return t.option == bare; });
            if (type == std::end(kListTypes)) {
                why = SkipReason::UnsupportedOption;
                return false;
            }
            if (negated) {
                o.negatedTypes |= type->bits;
            } else {
                o.types |= type->bits;
                if (!type->bits) o.namedTypeEngineLacks = true;
            }
        }
    }
    return true;
}

// ---- Selectors ----

class SelectorCheck {
public:
    // A recursive-descent recognizer over a CSS subset: at_ is the only cursor, each method
    // advances it on success, and some methods restore it when they back out. It answers yes or no
    // and builds nothing.
    explicit SelectorCheck(std::string_view s) : s_(s) {}

    bool run() {
        if (s_.empty() || !isAscii(s_)) return false;
        // The whole text must be consumed, so "div)" or "div {" fails even though "div" parses.
        return list(false) && at_ == s_.size();
    }

private:
    char peek() const { return at_ < s_.size() ? s_[at_] : '\0'; }
    // Reports whether any blank was skipped; complex() uses that to tell a descendant combinator
    // from the end of a selector.
    bool ws() {
        const std::size_t from = at_;
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n')) ++at_;
        return at_ != from;
    }

    // Comma-separated selectors; `relative` lets each one start with a combinator, as inside
    // :has().
    bool list(bool relative) {
        ws();
        if (!complex(relative)) return false;
        ws();
        while (peek() == ',') {
            ++at_;
            ws();
            if (!complex(relative)) return false;
            ws();
        }
        return true;
    }

    static bool isCombinator(char c) { return c == '>' || c == '+' || c == '~'; }

    bool complex(bool relative) {
        // Relative form: ":has(> img)" consumes the ">" before the first compound.
        if (relative && isCombinator(peek())) {
            ++at_;
            ws();
        }
        if (!compound()) return false;
        for (;;) {
            const std::size_t save = at_;
            const bool spaced = ws();
            if (isCombinator(peek())) {
                ++at_;
                ws();
                if (!compound()) return false;
            } else if (spaced && peek() != ',' && peek() != ')' && peek() != '\0') {
                if (!compound()) return false;
            } else {
                // Trailing blanks are given back so the caller (list() or pseudo()) sees them
                // before its ',' or ')'.
                at_ = save;
                return true;
            }
        }
    }

    // "\31 " consumes the backslash, up to six hex digits and one blank; a backslash at the very
    // end or before a newline fails.
    bool escape() {
        // A backslash and the character it stands for (or up to six hex
        // digits and one blank).
        if (peek() != '\\' || at_ + 1 >= s_.size() || s_[at_ + 1] == '\n') return false;
        ++at_;
        if (std::isxdigit(static_cast<unsigned char>(peek()))) {
            for (int n = 0; n < 6 && std::isxdigit(static_cast<unsigned char>(peek())); ++n) ++at_;
            if (peek() == ' ') ++at_;
        } else {
            ++at_;
        }
        return true;
    }

    bool ident(std::string* name = nullptr) {
        const std::size_t from = at_;
        // Up to two leading hyphens; a digit may come first only when no hyphen came before it:
        // "1a" fails, "-1a" passes.
        if (peek() == '-') ++at_;
        if (peek() == '-') ++at_;
        const char c = peek();
        if (!(isAlnum(c) || c == '_' || c == '\\') || (c >= '0' && c <= '9' && at_ == from)) {
            at_ = from;
            return false;
        }
        while (at_ < s_.size()) {
            const char d = peek();
            if (isAlnum(d) || d == '_' || d == '-')
                ++at_;
            else if (d == '\\') {
                if (!escape()) return false;
            } else
                break;
        }
        // The name is lowered only for the callers that compare it against pseudo-class names and
        // "odd", "even" or "of".
        if (name) *name = lowered(s_.substr(from, at_ - from));
        return true;
    }

    // A quoted value; a raw newline or a missing closing quote fails it.
    bool string() {
        const char quote = peek();
        if (quote != '"' && quote != '\'') return false;
        ++at_;
        while (at_ < s_.size() && peek() != quote) {
            if (peek() == '\n') return false;
            if (peek() == '\\') {
                if (!escape()) return false;
            } else {
                ++at_;
            }
        }
        if (peek() != quote) return false;
        ++at_;
        return true;
    }

    // "[href]", "[href^=x]" or "[href^=\"x\" i]": one optional operator character before '=', a
    // string or identifier value, then an optional i/s flag.
    bool attribute() {
        ++at_;  // '['
        ws();
        if (!ident()) return false;
        ws();
        if (peek() == ']') {
            ++at_;
            return true;
        }
        if (std::string_view("~|^$*").find(peek()) != std::string_view::npos && peek() != '\0') ++at_;
        if (peek() != '=') return false;
        ++at_;
        ws();
        if (!string() && !ident()) return false;
        ws();
        if (peek() == 'i' || peek() == 'I' || peek() == 's' || peek() == 'S') {
            ++at_;
            ws();
        }
        if (peek() != ']') return false;
        ++at_;
        return true;
    }

    // an+b, odd, even, each with blanks where CSS allows them.
    bool anPlusB() {
        ws();
        std::string name;
        const std::size_t save = at_;
        // ident() would also swallow "n" or "-n", so the position is restored when the name is not
        // odd or even.
        if (ident(&name) && (name == "odd" || name == "even")) return true;
        at_ = save;
        if (peek() == '+' || peek() == '-') ++at_;
        bool digits = false;
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            ++at_;
            digits = true;
        }
        if (peek() == 'n' || peek() == 'N') {
            ++at_;
            ws();
            if (peek() == '+' || peek() == '-') {
                ++at_;
                ws();
                if (!std::isdigit(static_cast<unsigned char>(peek()))) return false;
                while (std::isdigit(static_cast<unsigned char>(peek()))) ++at_;
            }
            return true;
        }
        return digits;
    }

    bool pseudo() {
        ++at_;  // ':'
        // "::before" and the like are refused.
        if (peek() == ':') return false;  // pseudo-elements hide nothing of their own
        std::string name;
        if (!ident(&name)) return false;
        static constexpr std::string_view kPlain[] = {
            "first-child", "last-child", "only-child", "first-of-type", "last-of-type", "only-of-type",
            "empty",       "root",       "link",       "checked",       "disabled",     "enabled"};
        // Without parentheses only the listed pseudo-classes pass; ":hover" fails.
        if (peek() != '(')
            return std::find(std::begin(kPlain), std::end(kPlain), name) != std::end(kPlain);
        ++at_;
        bool ok = false;
        // Any other functional pseudo-class leaves ok false and fails, e.g. ":lang(en)".
        if (name == "not" || name == "is" || name == "where") {
            ok = list(false);
        } else if (name == "has") {
            // The engine refuses :has inside :has.
            if (inHas_) return false;
            // Cleared again after the argument, so ":has(a):has(b)" still passes; only nesting is
            // refused.
            inHas_ = true;
            ok = list(true);
            inHas_ = false;
        } else if (name == "nth-child" || name == "nth-last-child") {
            ok = anPlusB();
            ws();
            std::string of;
            const std::size_t save = at_;
            // ":nth-child(2n of .ad)": after an+b, an identifier must be "of" followed by a
            // selector list; without one the position is restored.
            if (ok && ident(&of)) {
                if (of != "of") return false;
                ok = list(false);
            } else {
                at_ = save;
            }
        } else if (name == "nth-of-type" || name == "nth-last-of-type") {
            ok = anPlusB();
        }
        ws();
        if (!ok || peek() != ')') return false;
        ++at_;
        return true;
    }

    // Optional "*" or type name, then any run of #id, .class, [attribute] and :pseudo parts; fails
    // when nothing at all matched, so an empty compound is refused.
    bool compound() {
        bool any = false;
        if (peek() == '*') {
            ++at_;
            any = true;
        } else if (ident()) {
            any = true;
        }
        for (;;) {
            const char c = peek();
            bool ok;
            if (c == '#') {
                ++at_;
                ok = ident();
            } else if (c == '.') {
                ++at_;
                ok = ident();
            } else if (c == '[') {
                ok = attribute();
            } else if (c == ':') {
                ok = pseudo();
            } else {
                return any;
            }
            if (!ok) return false;
            any = true;
        }
    }

    std::string_view s_;
    std::size_t at_ = 0;
    // Set only while the argument of a :has() is being parsed.
    bool inHas_ = false;
};

bool isProcedural(std::string_view selector) {
    // "+js(" marks a scriptlet and a leading "^" an HTML filter; both are skipped as extended
    // hiding.
    if (selector.substr(0, 4) == "+js(" || selector.substr(0, 1) == "^") return true;
    return std::any_of(std::begin(kProceduralPseudos), std::end(kProceduralPseudos),
                       [&](std::string_view p) { return selector.find(p) != std::string_view::npos; });
}

// Where a hiding filter's separator is: the first "#" after a list of
// sites that begins a separator.
struct HidingSplit {
    std::size_t at = std::string_view::npos;
    std::size_t length = 0;
    bool exception = false;
    bool extended = false;
};

// Scans from the start: "example.com,~b.com##.ad" splits at the first '#', while "||ads.com^"
// returns "no separator" at its first '|' since only site characters may come before one.
HidingSplit findHidingSeparator(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '#' || c == '$') {
            const std::string_view rest = line.substr(i);
            for (std::string_view ext : kExtendedSeparators)
                if (rest.substr(0, ext.size()) == ext) return {i, ext.size(), false, true};
            if (rest.substr(0, 3) == "#@#") return {i, 3, true, false};
            if (rest.substr(0, 2) == "##") return {i, 2, false, false};
        }
        // Only site names, commas and "~" come before the separator.
        const auto u = static_cast<unsigned char>(c);
        // A '$' that begins no extended separator also ends the scan, so "ads.js$script" goes to
        // network().
        if (!(isAlnum(c) || c == '.' || c == '-' || c == ',' || c == '~' || c == '*' || c == '_' || c == ':' ||
              u >= 0x80))
            return {};
    }
    return {};
}

}  // namespace

// Entries are indexed by the SkipReason value, so their order follows the enum's.
std::string_view skipReasonText(SkipReason reason) {
    static constexpr std::string_view kTexts[kSkipReasonCount] = {
        "regular expressions",
        "options the engine lacks",
        "only load types the engine cannot tell apart",
        "sites both named and excluded",
        "sites named with a wildcard",
        "characters outside ASCII",
        "exceptions for hiding alone",
        "procedural hiding and scriptlets",
        "selectors the engine does not parse",
        "filters that would block everything",
        "beyond the engine's limit of rules",
    };
    return kTexts[static_cast<std::size_t>(reason)];
}

std::size_t ListReport::skippedTotal() const {
    std::size_t n = 0;
    for (std::size_t s : skipped) n += s;
    return n;
}

double ListReport::convertedPercent() const {
    // A list with no filters reports 100; 3 converted out of 4 reports 75.0.
    return filters ? 100.0 * static_cast<double>(converted) / static_cast<double>(filters) : 100.0;
}

bool isSupportedSelector(std::string_view selector) {
    if (isProcedural(selector)) return false;
    return SelectorCheck(selector).run();
}

std::string blockingHost(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos) return {};
    const std::string scheme = lowered(address.substr(0, colon));
    if (scheme != "http" && scheme != "https") return {};
    std::string_view rest = address.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return {};
    rest.remove_prefix(2);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' ends the user part, so the host after it is used.
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        rest = rest.substr(0, rest.find(']') + 1);
    } else {
        rest = rest.substr(0, rest.find(':'));
    }
    if (!isAscii(rest)) return {};
    return lowered(rest);
}

// Splits on ';', lowers each entry, drops empty ones and any holding characters other than host
// characters, and keeps the first of each duplicate: "A.com;;b.com;a.com;x y" gives a.com and
// b.com.
std::vector<std::string> parseHostList(std::string_view text) {
    std::vector<std::string> hosts;
    while (!text.empty()) {
        const auto cut = text.find(';');
        const std::string host = lowered(text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        const bool isHost = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
            return isAlnum(c) || c == '.' || c == '-' || c == '_' || c == '[' || c == ']' || c == ':';
        });
        if (isHost && std::find(hosts.begin(), hosts.end(), host) == hosts.end()) hosts.push_back(host);
    }
    return hosts;
}

std::string hostListText(const std::vector<std::string>& hosts) {
    std::string text;
    // The hosts are joined and run through parseHostList, so the text comes out lowered, filtered
    // and without duplicates; an entry holding ';' becomes several hosts.
    for (const std::string& h : parseHostList([&] {
             std::string joined;
             for (const std::string& each : hosts) joined += each + ";";
             return joined;
         }())) {
        if (!text.empty()) text += ';';
        text += h;
    }
    return text;
}

std::string blockingMenuLabel(std::string_view host, bool allowed) {
    // `allowed` is the host's present state, so the label offers the opposite action.
    return (allowed ? "Block ads on " : "Allow ads on ") + std::string(host);
}

// ---- The builder ----

struct ContentRuleBuilder::State {
    struct Rule {
        // Index into reports, so json() can charge a dropped rule back to the list it came from.
        std::size_t list;
        // Always 1 for network rules; hiding batches carry one per selector, and the allowed-hosts
        // rule carries 0.
        std::size_t filters;  // how many filters it carries (a batch of selectors carries many)
        std::string json;
    };
    struct Hiding {
        std::size_t list;
        std::string selector;
        std::vector<std::string> ifDomains;
        std::vector<std::string> unlessDomains;
    };
    struct Unhiding {
        // Set by a "#@#" exception with no sites: the selector is lifted on every site.
        bool everywhere = false;
        std::set<std::string> domains;
    };

    std::vector<ListReport> reports;
    std::vector<Rule> blocks;
    std::vector<Rule> exceptions;
    std::vector<Hiding> hiding;
    std::map<std::string, Unhiding> unhiding;
    // Whole rule texts already added, across all lists, so a rule repeated by several lists is
    // written once and kept under the first list that gave it.
    std::unordered_set<std::string> seen;
    // Set by json() to the number of rules it wrote.
    std::size_t ruleCount = 0;

    // addList pushes a report before it reads any line, so back() is the list being read.
    void skip(SkipReason why) { ++reports.back().skipped[static_cast<std::size_t>(why)]; }

    // Only one site condition is written: if-domain wins over unless-domain, which wins over
    // if-top-url; network() refuses filters that mix named and excluded sites.
    static std::string trigger(const std::string& filter, unsigned types, const Options& o,
                               const std::vector<std::string>& ifTopUrl = {}) {
        std::string t = "{\"url-filter\":";
        appendJsonString(t, filter);
        if (o.caseSensitive) t += ",\"url-filter-is-case-sensitive\":true";
        if (types != kAllTypes) {
            t += ",\"resource-type\":[";
            bool first = true;
            for (const EngineType& e : kEngineTypes)
                if (types & e.bit) {
                    if (!first) t += ',';
                    first = false;
                    t += '"';
                    t += e.name;
                    t += '"';
                }
            t += ']';
        }
        if (o.party == 1) t += ",\"load-type\":[\"first-party\"]";
        if (o.party == 3) t += ",\"load-type\":[\"third-party\"]";
        if (!o.ifDomains.empty()) {
            t += ",\"if-domain\":";
            appendJsonArray(t, o.ifDomains);
        } else if (!o.unlessDomains.empty()) {
            t += ",\"unless-domain\":";
            appendJsonArray(t, o.unlessDomains);
        } else if (!ifTopUrl.empty()) {
            t += ",\"if-top-url\":";
            appendJsonArray(t, ifTopUrl);
        }
        t += '}';
        return t;
    }

    void add(std::vector<Rule>& to, std::string triggerJson, std::string_view action) {
        std::string rule = "{\"trigger\":" + triggerJson + ",\"action\":{\"type\":\"" + std::string(action) + "\"}}";
        // Counted before the duplicate check, so a repeated filter still counts as converted in
        // its own list.
        ++reports.back().converted;
        // The lists overlap; a rule the engine already has is counted once.
        if (!seen.insert(rule).second) return;
        to.push_back({reports.size() - 1, 1, std::move(rule)});
    }

    void network(std::string_view line) {
        const bool exception = line.substr(0, 2) == "@@";
        if (exception) line.remove_prefix(2);
        std::string_view pattern = line;
        std::string_view options;
        // The options follow the last "$", unless that "$" belongs to the
        // pattern (a regular expression's end, a "$" in a path).
        if (const auto dollar = line.rfind('$'); dollar != std::string_view::npos && dollar + 1 < line.size()) {
            const char c = line[dollar + 1];
            if (isAlnum(c) || c == '~') {
                pattern = line.substr(0, dollar);
                options = line.substr(dollar + 1);
            }
        }
        // A pattern between slashes is a regular expression in the lists' syntax, e.g.
        // "/banner\d+/".
        if (pattern.size() > 2 && pattern.front() == '/' && pattern.back() == '/') return skip(SkipReason::RegularExpression);
        std::string hostLine;
        // A hosts-style line "ads.example.com" becomes "||ads.example.com^", which makes it
        // hostOnly and so blocks the site's pages too.
        if (!exception && options.empty() && isBareHost(pattern)) {
            hostLine = "||" + std::string(pattern) + "^";
            pattern = hostLine;
        }
        SkipReason why{};
        Options o;
        if (!readOptions(options, exception, o, why)) return skip(why);
        if (!o.ifDomains.empty() && !o.unlessDomains.empty()) return skip(SkipReason::MixedDomains);
        const auto filter = urlFilter(pattern, why);
        if (!filter) return skip(why);

        unsigned types;
        // "$all" takes every type; named types replace the defaults; "$~script" is the defaults
        // without scripts; with no type option, "||ads.com^" gets every type and "/banner" the
        // defaults.
        if (o.anyType)
            types = kAllTypes;
        else if (o.types || o.namedTypeEngineLacks)
            types = o.types;
        else if (o.negatedTypes)
            types = kDefaultTypes & ~o.negatedTypes;
        else
            // A site named as a whole is blocked as a whole, its pages too;
            // any other pattern leaves pages alone, as the lists mean it.
            types = filter->hostOnly ? kAllTypes : kDefaultTypes;
        if (!types) return skip(SkipReason::TypeEngineLacks);

        // "@@||example.com^$document" becomes a rule with if-top-url that lifts every earlier rule
        // on pages whose address matches.
        if (exception && (types & kTopDocument)) {
            // An exception for a page lifts every rule on that page: the
            // engine's if-top-url, which is its own condition, so it cannot
            // also be limited to sites.
            if (!o.ifDomains.empty() || !o.unlessDomains.empty()) {
                // With sites named, the page part is dropped and only the other types are
                // excepted; a filter that named only the page then has nothing left.
                types &= ~kTopDocument;
                if (!types) return skip(SkipReason::MixedDomains);
            } else {
                Options page;
                add(exceptions, trigger(".*", kAllTypes, page, {filter->regex}), "ignore-previous-rules");
                types &= ~kTopDocument;
                // A filter naming the page alone ends here, as one rule counted once by add().
                if (!types) return;
                // The second add() below will count the same filter again, so one count is taken
                // back here.
                --reports.back().converted;  // one filter, two rules
            }
        }
        // A block of ".*" with no site or party condition would stop every load; the same pattern
        // as an exception is kept.
        if (!exception && filter->regex == ".*" && o.ifDomains.empty() && o.unlessDomains.empty() && o.party == 0)
            return skip(SkipReason::MatchesEverything);
        add(exception ? exceptions : blocks, trigger(filter->regex, types, o),
            exception ? "ignore-previous-rules" : "block");
    }

    void hidingFilter(std::string_view line, const HidingSplit& split) {
        // The site list and selector are only examined once the separator is a plain "##" or
        // "#@#".
        if (split.extended) return skip(SkipReason::ExtendedHiding);
        const std::string_view sites = line.substr(0, split.at);
        const std::string_view selector = line.substr(split.at + split.length);
        if (isProcedural(selector)) return skip(SkipReason::ExtendedHiding);
        if (!isAscii(selector)) return skip(SkipReason::NonAscii);
        if (!SelectorCheck(selector).run()) return skip(SkipReason::InvalidSelector);
        SkipReason why{};
        std::vector<std::string> in, out;
        if (!readDomains(sites, ',', in, out, why)) return skip(why);
        if (!in.empty() && !out.empty()) return skip(SkipReason::MixedDomains);
        // Counted here for both kinds; the exception path takes it back when it must skip.
        ++reports.back().converted;
        if (split.exception) {
            // An exception with excluded sites cannot be expressed, so it is skipped even when no
            // sites are named.
            if (!out.empty()) {
                --reports.back().converted;
                return skip(SkipReason::MixedDomains);
            }
            // Exceptions are keyed by the exact selector text, so "#@#.ad" lifts "##.ad" but not
            // "##.ad " or "##div.ad".
            Unhiding& u = unhiding[std::string(selector)];
            if (in.empty()) u.everywhere = true;
            u.domains.insert(in.begin(), in.end());
            return;
        }
        hiding.push_back({reports.size() - 1, std::string(selector), std::move(in), std::move(out)});
    }

    // The hiding rules, exceptions applied: generic selectors in batches
    // per list; a generic selector that some sites lift becomes a rule of
    // its own, unless on those sites; per-site selectors grouped by their
    // sites.
    std::vector<Rule> hidingRules() {
        std::vector<Rule> rules;
        std::map<std::pair<std::size_t, std::string>, std::pair<std::vector<std::string>, Options>> groups;
        for (Hiding& h : hiding) {
            const auto u = unhiding.find(h.selector);
            if (u != unhiding.end()) {
                // A selector lifted everywhere produces no rule.
                if (u->second.everywhere) continue;
                if (h.ifDomains.empty() && h.unlessDomains.empty()) {
                    // A generic selector lifted on some sites gets those sites as unless-domain:
                    // "##.ad" with "a.com#@#.ad" hides .ad everywhere except on a.com.
                    h.unlessDomains.assign(u->second.domains.begin(), u->second.domains.end());
                } else {
                    // A per-site selector loses the sites that lift it, and is dropped when none
                    // remain; one limited only by excluded sites is left unchanged.
                    std::erase_if(h.ifDomains, [&](const std::string& d) { return u->second.domains.count(d); });
                    if (h.ifDomains.empty() && h.unlessDomains.empty()) continue;
                }
            }
            Options o;
            o.ifDomains = h.ifDomains;
            o.unlessDomains = h.unlessDomains;
            std::string key;
            // "+site" and "-site" spell out the site condition, so selectors with identical sites
            // from the same list end up in one group.
            for (const auto& d : h.ifDomains) key += "+" + d;
            for (const auto& d : h.unlessDomains) key += "-" + d;
            auto& group = groups[{h.list, key}];
            group.first.push_back(h.selector);
            // Every member of a group has the same sites, so overwriting the options each time
            // leaves them the same.
            group.second = o;
        }
        for (auto& [key, group] : groups) {
            auto& [selectors, o] = group;
            // Selectors for all sites (empty key) are cut into batches of kSelectorsPerRule; those
            // of one site set all go into a single rule.
            const std::size_t batch = key.second.empty() ? kSelectorsPerRule : selectors.size();
            for (std::size_t from = 0; from < selectors.size(); from += batch) {
                const std::size_t to = std::min(selectors.size(), from + batch);
                std::string joined;
                for (std::size_t i = from; i < to; ++i) {
                    if (i > from) joined += ", ";
                    joined += selectors[i];
                }
                // Hiding is decided at each page's load (a page exception or
                // an allowed host then lifts it), never by a style sheet
                // the engine would put in every page.
                std::string rule = "{\"trigger\":" + trigger(".*", kTopDocument | kChildDocument, o) +
                                   ",\"action\":{\"type\":\"css-display-none\",\"selector\":";
                appendJsonString(rule, joined);
                rule += "}}";
                // The batch carries one filter per selector, so going over the limit charges the
                // list for each of them.
                rules.push_back({key.first, to - from, std::move(rule)});
            }
        }
        return rules;
    }
};

ContentRuleBuilder::ContentRuleBuilder() : state_(std::make_unique<State>()) {}
ContentRuleBuilder::~ContentRuleBuilder() = default;

void ContentRuleBuilder::addList(std::string_view name, std::string_view text) {
    // The report exists before any line is read, since skip() and add() always charge
    // reports.back().
    state_->reports.push_back({});
    state_->reports.back().name = std::string(name);
    while (!text.empty()) {
        const auto cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        // Trailing CR, blanks and tabs go first, then leading blanks and tabs, so CRLF files and
        // indented lines read the same.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        // '!' starts a comment and '[' a header line; neither counts as a filter.
        if (line.empty() || line.front() == '!' || line.front() == '[') continue;
        ++state_->reports.back().filters;
        // A hiding separator decides first; only lines without one are read as network filters.
        const HidingSplit split = findHidingSeparator(line);
        if (split.at != std::string_view::npos)
            state_->hidingFilter(line, split);
        else
            state_->network(line);
    }
}

std::string ContentRuleBuilder::json(const std::vector<std::string>& allowedHosts) {
    State& s = *state_;
    std::vector<std::string> hosts;
    for (const std::string& h : allowedHosts)
        if (!h.empty() && isAscii(h) && h.find_first_of("\"\\") == std::string::npos) hosts.push_back(lowered(h));
    // Built on every call, because exceptions from lists added later must still apply to earlier
    // lists.
    std::vector<State::Rule> hiding = s.hidingRules();

    // Exceptions and the allowed hosts always go in; what must give way to
    // the engine's limit is the last of the blocking and hiding rules.
    const std::size_t reserved = s.exceptions.size() + (hosts.empty() ? 0 : 1);
    // For example, with a limit of 100, ten exceptions and some allowed hosts, 89 blocking and
    // hiding rules fit; when exceptions alone reach the limit, the budget is 0.
    std::size_t budget = kMaxContentRules > reserved ? kMaxContentRules - reserved : 0;
    std::string out = "[";
    std::size_t count = 0;
    auto write = [&](const State::Rule& r) {
        if (count) out += ",\n";
        out += r.json;
        ++count;
    };
    // Blocking rules are written before hiding rules, so hiding rules are the first to give way to
    // the limit.
    for (const auto* rules : {&s.blocks, &hiding})
        for (const State::Rule& r : *rules) {
            if (budget == 0) {
                // A rule that does not fit moves its filters from converted to OverLimit in its
                // own list's report.
                s.reports[r.list].converted -= r.filters;
                s.reports[r.list].skipped[static_cast<std::size_t>(SkipReason::OverLimit)] += r.filters;
                continue;
            }
            --budget;
            write(r);
        }
    // Exceptions come after every block and hiding rule, since ignore-previous-rules lifts only
    // rules written before it.
    for (const State::Rule& r : s.exceptions) write(r);
    if (!hosts.empty()) {
        std::string rule = "{\"trigger\":{\"url-filter\":\".*\",\"if-domain\":";
        appendJsonArray(rule, hosts);
        rule += "},\"action\":{\"type\":\"ignore-previous-rules\"}}";
        // The allowed hosts come last, so on them every earlier rule, exceptions included, is
        // lifted; with list 0 and 0 filters it never affects the reports.
        write({0, 0, std::move(rule)});
    }
    out += "]";
    s.ruleCount = count;
    return out;
}

const std::vector<ListReport>& ContentRuleBuilder::reports() const { return state_->reports; }
std::size_t ContentRuleBuilder::ruleCount() const { return state_->ruleCount; }

std::string reportText(const std::vector<ListReport>& reports) {
    std::string text;
    // snprintf truncates a line that would exceed 256 bytes, such as one with a very long list
    // name, rather than overrun the buffer.
    char line[256];
    for (const ListReport& r : reports) {
        // E.g. "ads: 3 of 4 filters convert (75.0 %)", followed by one indented line for each
        // reason with a non-zero count.
        std::snprintf(line, sizeof line, "%s: %zu of %zu filters convert (%.1f %%)\n", r.name.c_str(), r.converted,
                      r.filters, r.convertedPercent());
        text += line;
        for (std::size_t i = 0; i < kSkipReasonCount; ++i)
            if (r.skipped[i]) {
                std::snprintf(line, sizeof line, "  skipped, %s: %zu\n",
                              std::string(skipReasonText(static_cast<SkipReason>(i))).c_str(), r.skipped[i]);
                text += line;
            }
    }
    return text;
}

}  // namespace tallpine
