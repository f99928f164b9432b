// The engine catalogue, query addresses and the menu's engine items.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "browser/search/engines.h"

namespace tallpine {
namespace {

// One query-address case: the gtest case name, the key looked up in kEngines, the keyword as
// typed, and the full address expected back. Both tables below use this shape.
struct AddressCase {
    const char* name;
    std::string_view key;
    std::string_view keyword;
    const char* address;
};

// Gives gtest the readable case name, so every row's name must be unique within its instantiation
// and use only letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<AddressCase>& info) { return info.param.name; }

// Every engine for one plain keyword, written out in full so that a changed
// character anywhere in a row shows up here.
constexpr AddressCase kEveryEngine[] = {
    {"EmptyKey", "", "lakers", "http://www.search.com/search?channel=1&tag=st.se.fd..sch&q=lakers"},
    {"abc", "abc", "lakers", "http://www.alltheweb.com/search?cat=web&lang=any&query=lakers"},
    {"yahoo", "yahoo", "lakers", "http://search.yahoo.com/bin/search?p=lakers"},
    {"excite", "excite", "lakers", "http://search.excite.com/search.gw?c=web&search=lakers&onload="},
    {"google", "google", "lakers", "http://www.google.com/search?q=lakers"},
    {"epilot", "epilot", "lakers", "http://www.epilot.com/searchresults.asp?affid=norvale&keyword=lakers"},
    {"search", "search", "lakers", "http://www.search.com/search?channel=1&tag=st.se.fd..sch&q=lakers"},
    {"overture", "overture", "lakers",
     "http://www.overture.com/d/search/;$sessionid$HRMZTCEWQNBLAVGXOKJFDIT?type=home&tm=1&Keywords=lakers"},
    {"hotbot", "hotbot", "lakers", "http://hotbot.lycos.com/?query=lakers"},
    {"lycos", "lycos", "lakers", "http://search.lycos.com/main/default.asp?lpv=1&loc=searchhp&query=lakers"},
    {"altavista", "altavista", "lakers", "http://www.altavista.com/sites/search/web?q=lakers&pg=q&kl=XX"},
    {"dogpile", "dogpile", "lakers", "http://search.dogpile.com/texis/search?q=lakers&geo=no&fs=web"},
    {"askjeeves", "ask jeeves", "lakers",
     "http://www.ask.com/main/askJeeves.asp?ask=lakers&ori=0&qsrc=0&meta=1"},
    {"cbsnews", "cbsnews", "lakers",
     "http://search.atomz.com/search/?sp-q=lakers&sp-k=CBS+News&sp-s=1&sp-p=all&sp-a=qh613w7289"},
    {"foxnews", "foxnews", "lakers",
     "http://search.foxnews.com/cgi-bin/ss_query?sitenbr=82748980&help=0&sitemap=1&keys=lakers"},
    {"cnnnews", "cnnnews", "lakers",
     "http://cnn.looksmart.com/r_search?l&izch&qc=&col=cnni&qm=0&st=1&nh=10&rf=1&venue=all&keyword=&qp=&search=0"
     "&key=lakers"},
    {"nbcnews", "nbcnews", "lakers",
     "http://search.msn.com/vresults.asp?q=lakers&tballssMSNBC=Go&FORM=MSNBC&RS=CHECKED&dom=www.msnbc.com&un=doc"
     "&cfg=MSNBC&v=1&co=50&ba=0"},
    {"webcrawler", "webcrawler", "lakers",
     "http://www.webcrawler.com/d/search/p/webcrawler/index.jhtml;$sessionid$7TKX2NVVE5R8HMZJDLQBSOW?c=web&s=lakers"},
    {"downloadcom", "downloadcom", "lakers", "http://download.com.com/3120-20-0.html?qt=lakers&tg=dl-2001"},
    {"newscomsearch", "newscomsearch", "lakers",
     "http://news.search.com/search?tag=st.ne.sr.srch.cnetnews&cat=282&q=lakers"},
    {"yahoonews", "yahoonews", "lakers", "http://news.search.yahoo.com/search/news?p=lakers&c="},
};

// Keywords as users type them. Each must reach the service whole: reserved
// characters are percent-encoded, a space as %20, letters beyond ASCII by
// their UTF-8 bytes; letters, digits and "-._~" stay as typed.
constexpr AddressCase kKeywords[] = {
    {"EmptyKeyword", "google", "", "http://www.google.com/search?q="},
    {"EmptyKeywordKeepsSuffix", "altavista", "", "http://www.altavista.com/sites/search/web?q=&pg=q&kl=XX"},
    {"UntouchedPrompt", "google", "Enter your search keyword here",
     "http://www.google.com/search?q=Enter%20your%20search%20keyword%20here"},
    {"TwoWords", "google", "Kobe Bryant", "http://www.google.com/search?q=Kobe%20Bryant"},
    {"LeadingAndTrailingSpacesKept", "google", " nets ", "http://www.google.com/search?q=%20nets%20"},
    {"CaseKept", "google", "NBA Finals", "http://www.google.com/search?q=NBA%20Finals"},
    {"UnreservedUntouched", "google", "3-pt_pct.avg~x", "http://www.google.com/search?q=3-pt_pct.avg~x"},
    {"AmpersandStaysInTheKeyword", "google", "AT&T", "http://www.google.com/search?q=AT%26T"},
    {"AmpersandBeforeSuffix", "excite", "AT&T", "http://search.excite.com/search.gw?c=web&search=AT%26T&onload="},
    {"HashDoesNotEndTheQuery", "google", "C# tutorial", "http://www.google.com/search?q=C%23%20tutorial"},
    {"PlusIsNotASpace", "google", "C++", "http://www.google.com/search?q=C%2B%2B"},
    {"PercentIsNotAnEscape", "google", "100%20 sure", "http://www.google.com/search?q=100%2520%20sure"},
    {"EqualsAndQuestionMark", "yahoo", "a=b?", "http://search.yahoo.com/bin/search?p=a%3Db%3F"},
    {"NonAsciiLetters", "google", "Dončić", "http://www.google.com/search?q=Don%C4%8Di%C4%87"},
    {"NonAsciiInTokenRow", "webcrawler", "Açaí",
     "http://www.webcrawler.com/d/search/p/webcrawler/index.jhtml;$sessionid$7TKX2NVVE5R8HMZJDLQBSOW?c=web&s=A%C3%A7a%C3%AD"},
};

// Parameterised fixture. Both address tables are instantiated on it, so each row runs as its own
// named test.
class QueryAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(QueryAddress, IsExact) {
    const AddressCase& c = GetParam();
    // queryAddress gives an empty optional when no row has exactly this key. The ASSERT ends the
    // case there, so the comparison below never reads an empty optional.
    const std::optional<std::string> address = queryAddress(kEngines, c.key, c.keyword);
    ASSERT_TRUE(address.has_value()) << "no row for key \"" << c.key << "\"";
    // The whole string is compared. A change in host, path, fixed token, parameter order, encoding
    // or trailing parameters fails the row.
    EXPECT_EQ(*address, c.address);
}

// The two tables run under separate prefixes (EveryEngine/…, Keywords/…), so case names only need
// to be unique within one table.
INSTANTIATE_TEST_SUITE_P(EveryEngine, QueryAddress, ::testing::ValuesIn(kEveryEngine), caseName);
INSTANTIATE_TEST_SUITE_P(Keywords, QueryAddress, ::testing::ValuesIn(kKeywords), caseName);

// Keys are compared exactly: case, spaces and lookalikes name no engine.
TEST(QueryAddressKeys, KeysOutsideTheTableGiveNoAddress) {
    // "askjeeves" fails because the stored key holds a space ("ask jeeves"), even though its case
    // name drops it. "mnugoogle" is a menu item name, not a key, so item names can never stand in
    // for keys.
    for (std::string_view key : {"Google", "GOOGLE", "google ", " google", "askjeeves", "Ask Jeeves", "bing",
                                 "-", "mnugoogle"})
        EXPECT_EQ(queryAddress(kEngines, key, "lakers"), std::nullopt) << "key \"" << key << "\"";
}

TEST(QueryAddressKeys, EmptyKeySearchesLikeSearch) {
    // The empty key must give the same address as "search" for any keyword, including an empty one
    // and one that needs encoding. The first two kEveryEngine rows show that shared address.
    for (std::string_view keyword : {"", "celtics", "C# & co"})
        EXPECT_EQ(queryAddress(kEngines, "", keyword), queryAddress(kEngines, "search", keyword));
}

// Reverses the encoding as a service would, to show the keyword arrives whole.
std::string decodeQueryValue(std::string_view value) {
    // The decoded bytes are built up one at a time. A multi-byte UTF-8 letter is therefore rebuilt
    // from its separate %XX pieces, and the round trip checks that each byte was emitted.
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A "%" is decoded only when two more characters follow it. The encoder's output always
        // has that form, so any other "%" is copied through unchanged.
        if (value[i] == '%' && i + 2 < value.size()) {
            // The two characters after "%" are read as a base-16 number and become one byte. For
            // example, "%26" gives 0x26, "&".
            out += static_cast<char>(std::stoi(std::string(value.substr(i + 1, 2)), nullptr, 16));
            // Skips the two hex digits just consumed; the loop's ++i then moves past them.
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

TEST(EncodeQueryValue, KeywordSurvivesAsOneQueryValue) {
    for (std::string_view keyword : {"AT&T", "C# tutorial", "1+1=2", "50% off", "q?a/b:c@d", "a;b,c'd\"e",
                                     "Nikola Jokić", "東京", "tab\there", "[x](y)!*$"}) {
        // Each keyword mixes reserved characters, blanks, a tab or non-ASCII letters. A correct
        // encoding must hide all of them.
        const std::string encoded = encodeQueryValue(keyword);
        // None of these characters, nor a raw blank or tab, may appear in the encoded value. Any
        // of them could end the value or be read as part of the address's syntax.
        EXPECT_EQ(encoded.find_first_of("&#+= ?/;'\"\t[]()!*$,:@"), std::string::npos) << encoded;
        // Decoding must give the keyword back byte for byte, so nothing was dropped, doubled or
        // mis-encoded.
        EXPECT_EQ(decodeQueryValue(encoded), keyword);
    }
}

TEST(EngineCatalogue, KeysAreUniqueAndInComparisonOrder) {
    // This list fixes both the set of keys and their order in kEngines. The empty key comes first,
    // and "ask jeeves" is written with its space.
    const std::vector<std::string_view> expected{"",         "abc",     "yahoo",       "excite",       "google",
                                                 "epilot",   "search",  "overture",    "hotbot",       "lycos",
                                                 "altavista", "dogpile", "ask jeeves", "cbsnews",      "foxnews",
                                                 "cnnnews",  "nbcnews", "webcrawler",  "downloadcom",  "newscomsearch",
                                                 "yahoonews"};
    std::vector<std::string_view> keys;
    for (const EngineRow& row : kEngines) keys.push_back(row.key);
    // Comparing the vectors means any row that is added, removed, reordered or duplicated fails
    // the test.
    EXPECT_EQ(keys, expected);
}

TEST(EngineCatalogue, FixedTokensAreTwentyThreeCharactersOfTheirKind) {
    for (const EngineRow& row : kEngines) {
        // A row without a fixed token must also have an empty prefixTail, so a tail never appears
        // without its token.
        if (row.token.empty()) {
            EXPECT_TRUE(row.prefixTail.empty()) << row.key;
            continue;
        }
        // Every token holds exactly 23 characters. They must be capital letters, and digits are
        // allowed only in the webcrawler row.
        EXPECT_EQ(row.token.size(), 23u) << row.key;
        const bool digitsAllowed = row.key == "webcrawler";
        for (char c : row.token)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (digitsAllowed && c >= '0' && c <= '9')) << row.key << ": " << c;
    }
}

TEST(EngineCatalogue, EveryRowHasAPlainHostAndAnAbsolutePath) {
    for (const EngineRow& row : kEngines) {
        EXPECT_FALSE(row.host.empty()) << row.key;
        // The host must have no slash, colon, query mark, hash or blank. This keeps a path, port
        // or query out of the host field.
        EXPECT_EQ(row.host.find_first_of("/:?# "), std::string_view::npos) << row.key;
        // substr(0, 1) is empty for an empty prefix, so an empty prefix fails here as well, not
        // only one that starts with something other than "/".
        EXPECT_EQ(row.prefix.substr(0, 1), "/") << row.key;
    }
}

TEST(EngineMenu, ItemsStoreExactlyTheCatalogueKeysButDogpileAndEmpty) {
    std::set<std::string_view> stored;
    for (const EngineItem& item : kEngineMenu) {
        // Separator items have the caption "-" and must store no key; they are left out of the key
        // checks.
        if (item.caption == "-") {
            EXPECT_TRUE(item.key.empty()) << item.name;
            continue;
        }
        // insert().second is false when the key is already in the set, which catches two items
        // storing the same key.
        EXPECT_TRUE(stored.insert(item.key).second) << "key stored twice: " << item.key;
        // Each stored key must also be one that queryAddress accepts, so the menu never stores a
        // key with no address.
        EXPECT_TRUE(queryAddress(kEngines, item.key, "x").has_value()) << item.key;
    }
    std::set<std::string_view> catalogue;
    for (const EngineRow& row : kEngines)
        if (!row.key.empty() && row.key != "dogpile") catalogue.insert(row.key);
    EXPECT_EQ(stored, catalogue);
}

TEST(EngineMenu, OnlyTheFourDesignedItemsAreHidden) {
    std::vector<std::string_view> hidden;
    for (const EngineItem& item : kEngineMenu)
        if (!item.shown) hidden.push_back(item.name);
    // The vectors are compared in order, so the hidden items must appear in this menu order as
    // well as be exactly these four.
    EXPECT_EQ(hidden, (std::vector<std::string_view>{"mnugotosearch", "mnufoxnewssearch", "mnusepdown",
                                                     "mnudownloadcom"}));
}

// Maps a stored engine key to the name of the item that should be ticked for it.
struct ItemCase {
    const char* name;
    std::string_view storedKey;
    const char* item;  // nullptr: no item is ticked
};

std::string itemCaseName(const ::testing::TestParamInfo<ItemCase>& info) { return info.param.name; }

// Item names need not match keys: "hotbot" ticks "mnudogpile", the empty key ticks the same item
// as "search", and hidden items are still found. Lookup is by exact key, so "Google" and the
// separator caption "-" match nothing.
constexpr ItemCase kItemCases[] = {
    {"Google", "google", "mnugoogle"},
    {"EmptyTicksTheSearchPortal", "", "mnusearchcom"},
    {"Search", "search", "mnusearchcom"},
    {"HotbotIsTheItemNamedDogpile", "hotbot", "mnudogpile"},
    {"DogpileHasNoItem", "dogpile", nullptr},
    {"HiddenOverture", "overture", "mnugotosearch"},
    {"HiddenFoxNews", "foxnews", "mnufoxnewssearch"},
    {"HiddenDownload", "downloadcom", "mnudownloadcom"},
    {"AskJeevesWithItsSpace", "ask jeeves", "mnuaskjeeves"},
    {"CapitalGIsUnknown", "Google", nullptr},
    {"SeparatorCaptionIsNoKey", "-", nullptr},
};

class EngineItemFor : public ::testing::TestWithParam<ItemCase> {};

TEST_P(EngineItemFor, PicksTheItemThatStoresTheKey) {
    const ItemCase& c = GetParam();
    // engineItemFor gives a pointer into kEngineMenu, or nullptr when no item stores the key.
    const EngineItem* item = engineItemFor(kEngineMenu, c.storedKey);
    if (c.item == nullptr) {
        EXPECT_EQ(item, nullptr) << item->name;
    } else {
        // ASSERT stops the case before item->name is read through a null pointer.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->name, c.item);
    }
}

INSTANTIATE_TEST_SUITE_P(StoredKeys, EngineItemFor, ::testing::ValuesIn(kItemCases), itemCaseName);

}  // namespace
}  // namespace tallpine
