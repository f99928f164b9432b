// The engine catalogue: every engine key with its query address, and the
// engine menu's items with the key each one stores. Start reading at
// queryAddress (engines.cpp); the handlers are in search_ui.cpp and
// engine_menu_ui.cpp.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tallpine {

// One search service. Its query address is
//   "http://" host prefix token prefixTail <keyword> suffix
// The token is a fixed piece of the path that two services carry (never
// generated or refreshed); for the others token and prefixTail are empty.
struct EngineRow {
    std::string_view key;         // engine key, compared exactly and case-sensitively
    std::string_view host;        // the service's search host
    std::string_view prefix;      // path and query keys up to the token or the keyword
    std::string_view token;       // fixed 23-character path token, or empty
    std::string_view prefixTail;  // the rest of the prefix after the token
    std::string_view suffix;      // fixed text after the keyword
};

// The general search portal serves both the empty key and "search".
inline constexpr std::string_view kPortalHost = "www.search.com";
inline constexpr std::string_view kPortalPrefix = "/search?channel=1&tag=st.se.fd..sch&q=";

// In the order a search compares the keys. "hotbot" is HotBot on its Lycos
// host; "dogpile" has a row though no menu item stores it; the CBS News
// search runs on Atomz's hosted site search and the CNN one on a LookSmart
// host; the MSNBC configuration of MSN search names the MSNBC site in `dom`;
// CNET's sites answered on their ".com.com" hosts.
//   key              host                     prefix                                                  token                      prefixTail                    suffix
inline constexpr std::array<EngineRow, 21> kEngines{{
    {"", kPortalHost, kPortalPrefix, "", "", ""},
    {"abc", "www.alltheweb.com", "/search?cat=web&lang=any&query=", "", "", ""},
    {"yahoo", "search.yahoo.com", "/bin/search?p=", "", "", ""},
    {"excite", "search.excite.com", "/search.gw?c=web&search=", "", "", "&onload="},
    {"google", "www.google.com", "/search?q=", "", "", ""},
    {"epilot", "www.epilot.com", "/searchresults.asp?affid=norvale&keyword=", "", "", ""},
    {"search", kPortalHost, kPortalPrefix, "", "", ""},
    {"overture", "www.overture.com", "/d/search/;$sessionid$", "HRMZTCEWQNBLAVGXOKJFDIT",
     "?type=home&tm=1&Keywords=", ""},
    {"hotbot", "hotbot.lycos.com", "/?query=", "", "", ""},
    {"lycos", "search.lycos.com", "/main/default.asp?lpv=1&loc=searchhp&query=", "", "", ""},
    {"altavista", "www.altavista.com", "/sites/search/web?q=", "", "", "&pg=q&kl=XX"},
    {"dogpile", "search.dogpile.com", "/texis/search?q=", "", "", "&geo=no&fs=web"},
    {"ask jeeves", "www.ask.com", "/main/askJeeves.asp?ask=", "", "", "&ori=0&qsrc=0&meta=1"},
    {"cbsnews", "search.atomz.com", "/search/?sp-q=", "", "", "&sp-k=CBS+News&sp-s=1&sp-p=all&sp-a=qh613w7289"},
    {"foxnews", "search.foxnews.com", "/cgi-bin/ss_query?sitenbr=82748980&help=0&sitemap=1&keys=", "", "", ""},
    // The keyword goes after "key=" at the very end; "keyword=" stays empty.
    {"cnnnews", "cnn.looksmart.com",
     "/r_search?l&izch&qc=&col=cnni&qm=0&st=1&nh=10&rf=1&venue=all&keyword=&qp=&search=0&key=", "", "", ""},
    {"nbcnews", "search.msn.com", "/vresults.asp?q=", "", "",
     "&tballssMSNBC=Go&FORM=MSNBC&RS=CHECKED&dom=www.msnbc.com&un=doc&cfg=MSNBC&v=1&co=50&ba=0"},
    {"webcrawler", "www.webcrawler.com", "/d/search/p/webcrawler/index.jhtml;$sessionid$",
     "7TKX2NVVE5R8HMZJDLQBSOW", "?c=web&s=", ""},
    {"downloadcom", "download.com.com", "/3120-20-0.html?qt=", "", "", "&tg=dl-2001"},
    {"newscomsearch", "news.search.com", "/search?tag=st.ne.sr.srch.cnetnews&cat=282&q=", "", "", ""},
    {"yahoonews", "news.search.yahoo.com", "/search/news?p=", "", "", "&c="},
}};

// The engine used when none is stored.
inline constexpr std::string_view kDefaultEngine = "google";

// One item of the engine menu and the key it stores.
struct EngineItem {
    std::string_view name;     // menu control
    std::string_view caption;  // "-" for a separator
    bool shown;
    std::string_view key;      // engine key stored by the item; empty for a separator
};

// The "Integrated &Search Engine" menu, top to bottom. Hidden items exist
// so that a stored "overture", "foxnews" or "downloadcom" is still ticked at
// start, though the user cannot choose them. The item named mnudogpile is
// HotBot and stores "hotbot".
//   control               caption               shown  key
inline constexpr std::array<EngineItem, 31> kEngineMenu{{
    {"mnugoogle", "Google", true, "google"},
    {"mnusgoogsep", "-", true, ""},
    {"mnuseekways", "ePilot", true, "epilot"},
    {"mnuserfsadiaf", "-", true, ""},
    {"mnuyahoo", "Yahoo", true, "yahoo"},
    {"mnusepallth", "-", true, ""},
    {"mnuabc", "All The Web", true, "abc"},
    {"mnuhotballsep", "-", true, ""},
    {"mnulycos", "Lycos", true, "lycos"},
    {"mnulyscospe", "-", true, ""},
    {"mnudogpile", "HotBot", true, "hotbot"},
    {"mnusephotbo", "-", true, ""},
    {"mnusearchcom", "Search.com", true, "search"},
    {"mnusepalt", "-", true, ""},
    {"mnualtavista", "Alta Vista", true, "altavista"},
    {"mnusexpex", "-", true, ""},
    {"mnuexcite", "Excite", true, "excite"},
    {"mnusepsove", "-", true, ""},
    {"mnuwebcrawler", "WebCrawler", true, "webcrawler"},
    {"mnusepsasls", "-", true, ""},
    {"mnuaskjeeves", "Ask Jeeves", true, "ask jeeves"},
    {"mnugotosearch", "Overture", false, "overture"},
    {"mnusepnews", "-", true, ""},
    {"mnufoxnewssearch", "Fox News Search", false, "foxnews"},
    {"mnuyahoonews", "Yahoo News Search", true, "yahoonews"},
    {"mnunewscomsearch", "News.com Search", true, "newscomsearch"},
    {"mnunbcsearch", "MSNBC News Search", true, "nbcnews"},
    {"mnucbsnewssearch", "CBS News Search", true, "cbsnews"},
    {"mnucnnnewssearch", "CNN News Search", true, "cnnnews"},
    {"mnusepdown", "-", false, ""},
    {"mnudownloadcom", "Download.com", false, "downloadcom"},
}};

// The keyword as a query value: every byte other than letters, digits and
// "-._~" as %XX (a space as %20, other letters by their UTF-8 bytes).
std::string encodeQueryValue(std::string_view keyword);

// The query address of the row whose key equals engineKey exactly, with the
// keyword encoded; nothing when no row has that key.
std::optional<std::string> queryAddress(std::span<const EngineRow> engines, std::string_view engineKey,
                                        std::string_view keyword);

// The menu item to tick for a stored engine key: the item that stores it,
// and for the empty key the item that stores "search", which gives the same
// address. Nothing for "dogpile" or any other text that no item stores.
const EngineItem* engineItemFor(std::span<const EngineItem> items, std::string_view engineKey);

}  // namespace tallpine
