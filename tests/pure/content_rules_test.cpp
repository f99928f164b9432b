// The filter lists' syntax turned into the engine's rules, line by line with
// real lines of EasyList, EasyPrivacy and the URLhaus list; the selectors the
// engine's parser takes and refuses (each checked against the engine once);
// the order the engine needs; its limit of rules; and, where the lists are
// installed, that nothing written for them is outside what the engine
// accepts.
#include "platform/core/content_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>

namespace tallpine {
namespace {

// Runs one list text through a fresh builder and returns its JSON. Any allowed hosts are written
// as exception rules at the end.
std::string convert(std::string_view line, const std::vector<std::string>& allowed = {}) {
    ContentRuleBuilder builder;
    builder.addList("list", line);
    return builder.json(allowed);
}

// block and lift wrap a trigger into a one-rule array with the given action. hide wraps a selector
// in a css-display-none rule limited to page and frame loads, with extra conditions appended after
// the resource types.
std::string block(std::string_view trigger) {
    return "[{\"trigger\":" + std::string(trigger) + ",\"action\":{\"type\":\"block\"}}]";
}
std::string lift(std::string_view trigger) {
    return "[{\"trigger\":" + std::string(trigger) + ",\"action\":{\"type\":\"ignore-previous-rules\"}}]";
}
std::string hide(std::string_view conditions, std::string_view selector) {
    return "[{\"trigger\":{\"url-filter\":\".*\",\"resource-type\":[\"top-document\",\"child-document\"]" +
           std::string(conditions) + "},\"action\":{\"type\":\"css-display-none\",\"selector\":\"" +
           std::string(selector) + "\"}}]";
}

// The lists' default types: everything but the page itself and pop-ups.
constexpr const char* kDefault =
    "\"resource-type\":[\"child-document\",\"image\",\"style-sheet\",\"script\",\"font\",\"fetch\",\"websocket\","
    "\"other\",\"media\",\"ping\"]";
// Expected regex prefix for a "||" anchor: any lower-case scheme, then optional subdomains ending
// in a dot. Backslashes are doubled twice, once for C++ and once for JSON, so each "\\\\" here is
// one backslash of the regex.
constexpr const char* kHost = "^[a-z]+://([^/]*\\\\.)?";

struct RuleCase {
    const char* name;
    std::string line;
    std::string json;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// The rows fix several rules. A host anchor ends in "[/:]" so the name cannot run on, and a '^'
// elsewhere becomes a separator character or the end of the address. '*' becomes ".*". Host-only
// filters carry no resource-type, so they cover every load, while path filters get kDefault.
// "~third-party" becomes first-party. A negated type removes only that type from kDefault. A site
// list becomes if-domain or unless-domain entries prefixed with '*'. A page exception becomes an
// if-top-url condition. A "#@#" exception removes its site from the hiding rule, or removes the
// rule when it names no site.
const RuleCase kRuleCases[] = {
    // Sites as a whole: every load, their own pages too.
    {"host_anchor", "||aaa.vidox.net^", block(std::string("{\"url-filter\":\"") + kHost + "aaa\\\\.vidox\\\\.net[/:]\"}")},
    {"host_third_party", "||0emm.com^$third-party",
     block(std::string("{\"url-filter\":\"") + kHost + "0emm\\\\.com[/:]\",\"load-type\":[\"third-party\"]}")},
    {"hosts_file_line", "1.1.104.12", block(std::string("{\"url-filter\":\"") + kHost + "1\\\\.1\\\\.104\\\\.12[/:]\"}")},
    {"urlhaus_path_all",
     "||amyuni.com/downloads/usbmmidd_v2.zip^$all",
     block(std::string("{\"url-filter\":\"") + kHost + "amyuni\\\\.com/downloads/usbmmidd_v2\\\\.zip([^a-zA-Z0-9_.%-].*)?$\"}")},
    // Start anchor and a separator in the middle.
    {"start_anchor", "|https://a.pr-cy.ru^$third-party",
     block(std::string("{\"url-filter\":\"^https://a\\\\.pr-cy\\\\.ru([^a-zA-Z0-9_.%-].*)?$\",") + kDefault +
           ",\"load-type\":[\"third-party\"]}")},
    // End anchor and wildcards.
    {"end_anchor", ".com/b.js|", block(std::string("{\"url-filter\":\"\\\\.com/b\\\\.js$\",") + kDefault + "}")},
    {"wildcard", "?adl=1*&id=$script,subdocument,~third-party",
     block("{\"url-filter\":\"\\\\?adl=1.*&id=\",\"resource-type\":[\"child-document\",\"script\"],"
           "\"load-type\":[\"first-party\"]}")},
    {"separator_at_end", "&adb=y&adb=y^$popup",
     block("{\"url-filter\":\"&adb=y&adb=y([^a-zA-Z0-9_.%-].*)?$\",\"resource-type\":[\"popup\"]}")},
    // Resource types, one by one and negated.
    {"stylesheet", "/ad.css?$stylesheet",
     block("{\"url-filter\":\"/ad\\\\.css\\\\?\",\"resource-type\":[\"style-sheet\"]}")},
    {"xmlhttprequest", "/_events/api/setEvent$xmlhttprequest",
     block("{\"url-filter\":\"/_events/api/setEvent\",\"resource-type\":[\"fetch\"]}")},
    {"subdocument", "/?fp=*&poru=$subdocument",
     block("{\"url-filter\":\"/\\\\?fp=.*&poru=\",\"resource-type\":[\"child-document\"]}")},
    {"media_third_party", "||outbrainimg.com/transform/$media,third-party",
     block(std::string("{\"url-filter\":\"") + kHost +
           "outbrainimg\\\\.com/transform/\",\"resource-type\":[\"media\"],\"load-type\":[\"third-party\"]}")},
    {"popup_and_frame", "/earn.php?z=$popup,subdocument",
     block("{\"url-filter\":\"/earn\\\\.php\\\\?z=\",\"resource-type\":[\"child-document\",\"popup\"]}")},
    {"image", "-ad-sidebar.$image", block("{\"url-filter\":\"-ad-sidebar\\\\.\",\"resource-type\":[\"image\"]}")},
    {"ping", ".com/hit$ping", block("{\"url-filter\":\"\\\\.com/hit\",\"resource-type\":[\"ping\"]}")},
    {"document", "/?usid=*&utid=$document",
     block("{\"url-filter\":\"/\\\\?usid=.*&utid=\",\"resource-type\":[\"top-document\"]}")},
    {"negated_type", "-assets/ads.$~script",
     block("{\"url-filter\":\"-assets/ads\\\\.\",\"resource-type\":[\"child-document\",\"image\",\"style-sheet\","
           "\"font\",\"fetch\",\"websocket\",\"other\",\"media\",\"ping\"]}")},
    {"negated_type_engine_lacks", ".adriver.$~object,domain=~adriver.co",
     block(std::string("{\"url-filter\":\"\\\\.adriver\\\\.\",") + kDefault + ",\"unless-domain\":[\"*adriver.co\"]}")},
    // Sites a filter is limited to, or excluded from.
    {"domain_excluded", "-ads-manager/$domain=~wordpress.org",
     block(std::string("{\"url-filter\":\"-ads-manager/\",") + kDefault + ",\"unless-domain\":[\"*wordpress.org\"]}")},
    {"domains_named", "$websocket,domain=pornhub.com|redtube.com",
     block("{\"url-filter\":\".*\",\"resource-type\":[\"websocket\"],\"if-domain\":[\"*pornhub.com\",\"*redtube.com\"]}")},
    // Exceptions lift the rules before them for the same loads.
    {"exception_script", "@@||abcnews.com/assets/player/$script,~third-party",
     lift(std::string("{\"url-filter\":\"") + kHost +
          "abcnews\\\\.com/assets/player/\",\"resource-type\":[\"script\"],\"load-type\":[\"first-party\"]}")},
    {"exception_font_domain", "@@||wf.typesquare.com^$font,domain=morisawafonts.com",
     lift(std::string("{\"url-filter\":\"") + kHost +
          "wf\\\\.typesquare\\\\.com[/:]\",\"resource-type\":[\"font\"],\"if-domain\":[\"*morisawafonts.com\"]}")},
    {"exception_page", "@@||optout.networkadvertising.org^$document",
     lift(std::string("{\"url-filter\":\".*\",\"if-top-url\":[\"") + kHost +
          "optout\\\\.networkadvertising\\\\.org[/:]\"]}")},
    // Hiding, everywhere and on named sites; a site's exception.
    {"hide_generic", "###AD_160", hide("", "#AD_160")},
    {"hide_on_site", "news.abs-cbn.com##[style*=\"background-color: rgb(236, 237, 239)\"]",
     hide(",\"if-domain\":[\"*news.abs-cbn.com\"]", "[style*=\\\"background-color: rgb(236, 237, 239)\\\"]")},
    {"hide_on_sites_has", "gayemagazine.com###Containera2sdv > div > div > div[id^=\"comp-\"]",
     hide(",\"if-domain\":[\"*gayemagazine.com\"]", "#Containera2sdv > div > div > div[id^=\\\"comp-\\\"]")},
    {"hide_except_on_site", "~example.com##.sponsor", hide(",\"unless-domain\":[\"*example.com\"]", ".sponsor")},
    {"hide_generic_lifted_on_site", "##.ad-top\ndez.ro#@#.ad-top", hide(",\"unless-domain\":[\"*dez.ro\"]", ".ad-top")},
    {"hide_lifted_everywhere", "##.ad-top\n#@#.ad-top", "[]"},
    {"hide_site_lifted", "a.com,b.com##.x\nb.com#@#.x", hide(",\"if-domain\":[\"*a.com\"]", ".x")},
    // Comments, headers and blank lines are no filters.
    {"comments_and_headers", "[Adblock Plus 2.0]\n! Title: EasyList\n\n   \r\n", "[]"},
};

class RuleConversion : public testing::TestWithParam<RuleCase> {};

// With no allowed hosts, the line's own rule is the whole array.
TEST_P(RuleConversion, WritesTheEngineRule) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(convert(c.line), c.json);
}

INSTANTIATE_TEST_SUITE_P(Lines, RuleConversion, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& row) { return std::string(row.param.name); });

struct SkipCase {
    const char* name;
    std::string line;
    SkipReason reason;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

// Each line is a filter the engine cannot express, paired with the reason it must be counted
// under. These include slash-delimited regular expressions (including non-ASCII ones), options
// such as redirect or csp, a rule for a type the engine lacks, site lists mixing included and
// excluded sites, wildcard site names, non-ASCII paths, a generichide exception, procedural or
// scriptlet hiding, selectors that isSupportedSelector refuses, and a bare '*' matching every
// load.
const SkipCase kSkipCases[] = {
    {"regular_expression", "/(https?:\\/\\/)104\\.154\\..{100,}/", SkipReason::RegularExpression},
    {"redirect", "||pcoptimizedsettings.com/wp-content/plugins/koko-analytics/$script,redirect=noop.js,important",
     SkipReason::UnsupportedOption},
    {"csp", "$csp=script-src 'self' data: 'unsafe-inline',domain=thumbs.pro", SkipReason::UnsupportedOption},
    {"object_only", "/flash/ad.swf$object", SkipReason::TypeEngineLacks},
    {"mixed_domains", "-ads-$domain=example.com|~shop.example.com", SkipReason::MixedDomains},
    {"page_exception_for_sites", "@@||bannersnack.com/banners/$document,domain=adventcards.co.uk",
     SkipReason::MixedDomains},
    {"wildcard_site", "read.amazon.*##.kw-ads-ftue-container", SkipReason::WildcardDomain},
    {"wildcard_site_has", "douglas.*##.cms-container:has([data-testid=\"CriteoAdFormatCategoryView\"])",
     SkipReason::WildcardDomain},
    {"non_ascii_pattern", "/werbung-\xc3\xbc/", SkipReason::RegularExpression},
    {"non_ascii_path", "/anzeige-\xc3\xbc.js", SkipReason::NonAscii},
    {"generichide", "@@||jetzt.de^$generichide", SkipReason::HidingException},
    {"procedural_separator", "kaufland.*#?#.recommender-wrapper:-abp-contains(Gesponsert)", SkipReason::ExtendedHiding},
    {"scriptlet", "delta.com,x.com##+js(set, Navigator.prototype.globalPrivacyControl, false)",
     SkipReason::ExtendedHiding},
    {"abp_has", "example.com##div:-abp-has(.ad)", SkipReason::ExtendedHiding},
    {"invalid_selector", "##.a[", SkipReason::InvalidSelector},
    {"nested_has", "##div:has(.a:has(.b))", SkipReason::InvalidSelector},
    {"everything", "*", SkipReason::MatchesEverything},
};

class SkippedFilter : public testing::TestWithParam<SkipCase> {};

// The single line counts as one filter and none converted. skipped is indexed by the reason's enum
// value, and skippedTotal being 1 proves no other reason counted it too. reportText is printed on
// failure.
TEST_P(SkippedFilter, IsCountedUnderItsReasonAndWritesNothing) {
    const SkipCase& c = GetParam();
    ContentRuleBuilder builder;
    builder.addList("list", c.line);
    EXPECT_EQ(builder.json({}), "[]");
    const ListReport& r = builder.reports().at(0);
    EXPECT_EQ(r.filters, 1u);
    EXPECT_EQ(r.converted, 0u);
    EXPECT_EQ(r.skipped[static_cast<std::size_t>(c.reason)], 1u) << reportText(builder.reports());
    EXPECT_EQ(r.skippedTotal(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lines, SkippedFilter, testing::ValuesIn(kSkipCases),
                         [](const testing::TestParamInfo<SkipCase>& row) { return std::string(row.param.name); });

// Each row was given to the engine once: "takes" means it compiled a rule
// with this selector, "refuses" that it dropped the rule.
struct SelectorCase {
    const char* name;
    const char* selector;
    bool engineTakes;
};
void PrintTo(const SelectorCase& c, std::ostream* os) { *os << c.name; }

// Refused rows cover unclosed brackets, the "-abp-" and has-text extensions, ":has" inside ":has",
// the escape row, pseudo-elements, empty text, a trailing comma, unknown pseudo-classes and
// non-ASCII text.
const SelectorCase kSelectorCases[] = {
    {"id", "#AD_160", true},
    {"class_and_type", "div.ad-box", true},
    {"attribute_prefix", "a[href^=\"http://x\"]", true},
    {"attribute_case_flag", "[data-x=\"1\" i]", true},
    {"combinators", "#a > .b ~ .c + d", true},
    {"descendants", "#Containera2sdv > div > div > div[id^=\"comp-\"]", true},
    {"has_child", "div:has(> a)", true},
    {"has_sibling", ".a:has(+ .b)", true},
    {"is", ":is(.a, .b)", true},
    {"where", "div:where(.a)", true},
    {"not_complex", ".a:not(.b .c)", true},
    {"nth_child", ".a:nth-child(2n+1)", true},
    {"nth_child_of", ".x:nth-child(2 of .y)", true},
    {"first_of_type", "a:first-of-type", true},
    {"empty", ".a:empty", true},
    {"root", ":root", true},
    {"list", ".a, .b,#c", true},
    {"unclosed_attribute", ".a[", false},
    {"abp_has", "div:-abp-has(.x)", false},
    {"has_text", ".a:has-text(x)", false},
    {"has_in_has", "div:has(.a:has(.b))", false},
    {"escape_then_colon", ".a\\\\:b", false},
    {"pseudo_element", "div::before", false},
    {"empty_text", "", false},
    {"trailing_comma", ".a,", false},
    {"unknown_pseudo", "div:hover-ish", false},
    {"non_ascii", ".\xc3\xa9", false},
};

class Selector : public testing::TestWithParam<SelectorCase> {};

TEST_P(Selector, IsTakenExactlyWhenTheEngineTakesIt) {
    // A pseudo-element parses in the engine but hides nothing of its own,
    // so it is refused too.
    EXPECT_EQ(isSupportedSelector(GetParam().selector), GetParam().engineTakes);
}

INSTANTIATE_TEST_SUITE_P(Rows, Selector, testing::ValuesIn(kSelectorCases),
                         [](const testing::TestParamInfo<SelectorCase>& row) { return std::string(row.param.name); });

// List a writes its exception before the rules it lifts. The checks require every block and hiding
// rule, list b's included, to come before the exception, because ignore-previous-rules lifts only
// rules written earlier.
TEST(ContentRuleOrder, ExceptionsFollowWhatTheyLiftAndAllowedHostsComeLast) {
    ContentRuleBuilder builder;
    builder.addList("a", "@@||ads.example^$script\n||ads.example^\n##.ad");
    builder.addList("b", "||tracker.example^");
    // "Sports.Example" must come out lower-cased, and a host containing a quote must be left out
    // rather than written into the JSON.
    const std::string json = builder.json({"Sports.Example", "bad\"host"});
    const auto exception = json.find("ignore-previous-rules");
    ASSERT_NE(exception, std::string::npos);
    EXPECT_LT(json.find("ads\\\\.example[/:]\"}"), exception);
    EXPECT_LT(json.find("tracker\\\\.example"), exception);
    EXPECT_LT(json.find("css-display-none"), exception);
    // The allowed host, lower case, exactly (no subdomains), in the last rule.
    const std::string last = "{\"trigger\":{\"url-filter\":\".*\",\"if-domain\":[\"sports.example\"]},"
                             "\"action\":{\"type\":\"ignore-previous-rules\"}}]";
    EXPECT_EQ(json.substr(json.size() - last.size()), last);
    EXPECT_EQ(json.find("bad"), std::string::npos);
    // Five rules: list a's exception, block and hiding rule, list b's block, and the one allowed
    // host.
    EXPECT_EQ(builder.ruleCount(), 5u);
}

// The list asks for kMaxContentRules + 10 blocks plus one exception, and one allowed host is
// added, which is 12 over the limit. The exception and allowed host are kept, so 12 blocks are
// left out and counted as OverLimit. That leaves ruleCount at exactly the limit, and converted
// plus skipped still equal the list's filters.
TEST(ContentRuleLimit, RulesBeyondTheEnginesLimitAreLeftOutAndCounted) {
    std::string list;
    const std::size_t hosts = kMaxContentRules + 10;
    for (std::size_t i = 0; i < hosts; ++i) list += "||h" + std::to_string(i) + ".example^\n";
    list += "@@||h1.example^$image\n";
    ContentRuleBuilder builder;
    builder.addList("big", list);
    const std::string json = builder.json({"allowed.example"});
    EXPECT_EQ(builder.ruleCount(), kMaxContentRules);
    const ListReport& r = builder.reports().at(0);
    EXPECT_EQ(r.skipped[static_cast<std::size_t>(SkipReason::OverLimit)], 12u);
    EXPECT_EQ(r.converted + r.skippedTotal(), r.filters);
    // The exception and the allowed host stay.
    EXPECT_NE(json.find("ignore-previous-rules"), std::string::npos);
    EXPECT_NE(json.find("allowed.example"), std::string::npos);
}

// "||ads.example^" and the hosts-file line "ads.example" give the same rule. It is written once,
// yet list b's report still counts its filter as converted.
TEST(ContentRuleDuplicates, ARuleTwoListsShareIsWrittenOnce) {
    ContentRuleBuilder builder;
    builder.addList("a", "||ads.example^");
    builder.addList("b", "ads.example");
    builder.json({});
    EXPECT_EQ(builder.ruleCount(), 1u);
    EXPECT_EQ(builder.reports().at(1).converted, 1u);
}

struct HostCase {
    const char* name;
    const char* address;
    const char* host;
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

// blockingHost lower-cases the host of a web address and drops the user, port, path, query and
// fragment; an IPv6 host keeps its brackets. file, the program's own scheme, about, empty text and
// a bare scheme all give an empty host.
const HostCase kHostCases[] = {
    {"plain", "http://www.espn.com/nba/", "www.espn.com"},
    {"secure_upper_case", "HTTPS://Sports.Yahoo.COM", "sports.yahoo.com"},
    {"port_user_query", "https://me:pw@example.com:8080/a?b#c", "example.com"},
    {"ipv6", "http://[::1]:8080/", "[::1]"},
    {"file", "file:///home/me/a.html", ""},
    {"own_scheme", "tallpine-favorites:///x", ""},
    {"about", "about:blank", ""},
    {"empty", "", ""},
    {"scheme_alone", "http", ""},
};

class BlockingHost : public testing::TestWithParam<HostCase> {};

TEST_P(BlockingHost, IsTheLowerCaseHostOfWebAddressesAlone) {
    EXPECT_EQ(blockingHost(GetParam().address), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(Addresses, BlockingHost, testing::ValuesIn(kHostCases),
                         [](const testing::TestParamInfo<HostCase>& row) { return std::string(row.param.name); });

// The real lists, where the system has them: everything written stays inside
// what the engine accepts (one rule outside it would reject the whole list),
// and most of each list converts.
TEST(InstalledLists, EverythingWrittenIsInsideTheEnginesSubset) {
    const std::string folder = "/usr/share/chromium/extensions/ublock-origin/assets/thirdparties/";
    const char* const files[] = {"easylist/easylist.txt", "easylist/easyprivacy.txt",
                                 "urlhaus-filter/urlhaus-filter-online.txt"};
    ContentRuleBuilder builder;
    for (const char* file : files) {
        std::ifstream in(folder + file);
        // GTEST_SKIP returns from the test body, so a missing file ends the test before any list
        // is checked.
        if (!in) GTEST_SKIP() << "the lists are not installed (webext-ublock-origin-chromium)";
        std::stringstream text;
        text << in.rdbuf();
        builder.addList(file, text.str());
    }
    const std::string json = builder.json({"www.example.com"});
    EXPECT_LE(builder.ruleCount(), kMaxContentRules);
    for (const ListReport& r : builder.reports()) {
        // More than 95 % of each list must convert, and every filter must be counted exactly once,
        // as converted or under one skip reason.
        EXPECT_GT(r.convertedPercent(), 95.0) << reportText(builder.reports());
        EXPECT_EQ(r.converted + r.skippedTotal(), r.filters) << r.name;
    }
    std::size_t filters = 0;
    // Captures each url-filter value as JSON text, stepping over escaped quotes so a pattern is
    // not cut short.
    const std::regex filter("\"url-filter\":\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), filter); it != std::sregex_iterator(); ++it) {
        // The JSON text of the pattern: "\\" is one backslash of the regex.
        const std::string text = (*it)[1];
        ++filters;
        // Scans the pattern as JSON text, where a two-character "\\" is one regex backslash. The
        // character after it is the escaped one: it must exist and must not be a class escape, and
        // i += 2 plus the loop's ++i steps past it. Unescaped, the pattern must be ASCII, contain
        // no '|' or '{', and use '$' only as its last character.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            ASSERT_LT(static_cast<unsigned char>(c), 0x80) << text;
            if (text.compare(i, 2, "\\\\") == 0) {
                // An escaped character: never a class escape such as \d.
                ASSERT_LT(i + 2, text.size()) << text;
                ASSERT_EQ(std::string("dDwWsSbB").find(text[i + 2]), std::string::npos) << text;
                i += 2;
                continue;
            }
            ASSERT_NE(c, '|') << text;
            ASSERT_NE(c, '{') << text;
            if (c == '$') {
                ASSERT_EQ(i + 1, text.size()) << text;
            }
        }
    }
    // The bound guards against a run in which the lists loaded but few rules were written.
    EXPECT_GT(filters, 100000u);
    const std::regex selector("\"selector\":\"((?:[^\"\\\\]|\\\\.)*)\"");
    std::size_t batches = 0;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), selector); it != std::sregex_iterator(); ++it) {
        // Undoes the JSON escaping by replacing each backslash-and-character pair with the
        // character, then requires the selector to pass isSupportedSelector.
        std::string text = std::regex_replace(std::string((*it)[1]), std::regex("\\\\(.)"), "$1");
        ++batches;
        ASSERT_TRUE(isSupportedSelector(text)) << text.substr(0, 200);
    }
    // More than 50 selector entries must have been written and checked.
    EXPECT_GT(batches, 50u);
}

}  // namespace
}  // namespace tallpine
