// The fixed sports sites of the directory menus and the site tabs. Start
// reading at kDirectory: the four menu-bar entries with every item in menu
// order. The hosts are kept apart from the paths, one row per site in
// kSiteHosts, so that a site that moves is changed in one place.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tallpine {

// The outside sites the directory points at.
enum class Site {
    none,              // a submenu, a separator, or the home tab
    league,            // the NBA's own site: the league item and the team pages
    espn,              // ESPN sports site
    espnBoards,        // ESPN message boards
    foxSports,         // Fox Sports site
    foxSportsMsn,      // the Fox Sports edition hosted by MSN
    sportsLine,        // SportsLine
    sportsIllustrated, // CNN/SI
    yahooSports,       // Yahoo! Sports
    msnbc,             // MSNBC
    msnbcMsn,          // MSNBC on its MSN host
    sportingNews,      // Sporting News
    sportingNewsBare,  // Sporting News under its host name without the leading label
    ncaa,              // the NCAA's sports site
    pollServer,        // college-sports statistics server, reached by number
    acc,               // conference sites, one host each
    big12,
    bigEast,
    bigTen,
    conferenceUsa,
    midAmerican,
    mountainWest,
    pac10,
    southeastern,
    sunBelt,
    westernAthletic,
};

struct SiteHost {
    Site site;
    std::string_view host;
};

// The one place where an outside host is spelled. The poll server has no
// name, only a number; the number here is from the block reserved for
// documentation (198.51.100.0/24), so that the poll entries never send a
// request to some unrelated machine that happens to hold a guessed number.
// Put the statistics server's real address here when it is known.
//                                       site                      host
inline constexpr auto kSiteHosts = std::to_array<SiteHost>({
    {Site::league, "www.nba.com"},
    {Site::espn, "espn.go.com"},
    {Site::espnBoards, "boards.espn.go.com"},
    {Site::foxSports, "www.foxsports.com"},
    {Site::foxSportsMsn, "msn.foxsports.com"},
    {Site::sportsLine, "www.sportsline.com"},
    {Site::sportsIllustrated, "sportsillustrated.cnn.com"},
    {Site::yahooSports, "sports.yahoo.com"},
    {Site::msnbc, "www.msnbc.com"},
    {Site::msnbcMsn, "www.msnbc.msn.com"},
    {Site::sportingNews, "www.sportingnews.com"},
    {Site::sportingNewsBare, "sportingnews.com"},
    {Site::ncaa, "www.ncaasports.com"},
    {Site::pollServer, "198.51.100.17"},
    {Site::acc, "www.theacc.com"},
    {Site::big12, "www.big12sports.com"},
    {Site::bigEast, "www.bigeast.org"},
    {Site::bigTen, "www.bigten.org"},
    {Site::conferenceUsa, "www.conferenceusa.com"},
    {Site::midAmerican, "www.mac-sports.com"},
    {Site::mountainWest, "www.themwc.com"},
    {Site::pac10, "www.pac-10.org"},
    {Site::southeastern, "www.secsports.com"},
    {Site::sunBelt, "www.sunbeltsports.org"},
    {Site::westernAthletic, "www.wacsports.com"},
});

// One entry of the directory menus.
struct DirectoryEntry {
    int level;                 // 0: on the menu bar; 1: in the submenu above it
    std::string_view name;     // menu control
    std::string_view caption;  // "-" for a separator
    Site site;                 // Site::none for a submenu or a separator
    std::string_view path;     // path and query; empty for the site root
};

// The menu-bar entries of the directory, in menu order. The team items keep
// control names that do not follow their captions (mnucardinals is the
// Atlanta Hawks), and the captions are shown letter for letter as they have
// always been, "Los Angelas", "Caveliers" and "Sacremento" included. The
// order is the menu's own: mostly alphabetical, but Denver comes before
// Dallas and New Orleans before New Jersey.
//                                           level  control  caption  site  path and query
inline constexpr auto kDirectory = std::to_array<DirectoryEntry>({
    {0, "nflcom", "NBA.com", Site::league, ""},
    {0, "mnunflteams", "NBA Teams", Site::none, ""},
    {1, "mnucardinals", "Atlanta Hawks", Site::league, "/hawks/"},
    {1, "mnuatlantafalcons", "Boston Celtics", Site::league, "/celtics/"},
    {1, "mnuravens", "Chicago Bulls", Site::league, "/bulls/"},
    {1, "mnubills", "Cleveland Caveliers", Site::league, "/cavaliers/index.html"},
    {1, "mnupanthers", "Denver Nuggets", Site::league, "/nuggets/"},
    {1, "mnubears", "Dallas Mavericks", Site::league, "/mavericks/"},
    {1, "mnubengals", "Detroit Pistons", Site::league, "/pistons/"},
    {1, "mnubrowns", "Golden State Warriors", Site::league, "/warriors/"},
    {1, "mnucowboys", "Houston Rockets", Site::league, "/rockets/"},
    {1, "mnubroncos", "Indiana Pacers", Site::league, "/pacers/"},
    {1, "mnulions", "Los Angelas Clippers", Site::league, "/clippers/"},
    {1, "mnupackers", "Los Angelas Lakers", Site::league, "/lakers/"},
    {1, "mnutexans", "Memphis Grizzlies", Site::league, "/grizzlies/"},
    {1, "mnucolts", "Miami Heat", Site::league, "/heat/"},
    {1, "mnujaguars", "Milwaukee Bucks", Site::league, "/bucks/"},
    {1, "mnuchiefs", "Minnesota Timberwolves", Site::league, "/timberwolves/"},
    {1, "mnumiami", "New Orleans Hornets", Site::league, "/hornets/"},
    {1, "mnuvikings", "New Jersey Nets", Site::league, "/nets/"},
    {1, "mnupatriots", "New York Knickerbockers", Site::league, "/knicks/"},
    {1, "mnusaints", "Orlando Magic", Site::league, "/magic/"},
    {1, "mnugiants", "Philadelphia 76ers", Site::league, "/sixers/"},
    {1, "mnujets", "Phoenix Suns", Site::league, "/suns/"},
    {1, "mnuraiders", "Portland Trailblazers", Site::league, "/blazers"},
    {1, "mnueagles", "Sacremento Kings", Site::league, "/kings/"},
    {1, "mnusteelers", "San Antonio Spurs", Site::league, "/spurs/"},
    {1, "mnuchargers", "Seattle SuperSonics", Site::league, "/sonics/"},
    {1, "mnu49ers", "Toronto Raptors", Site::league, "/raptors/"},
    {1, "mnuseahawks", "Utah Jazz", Site::league, "/jazz/"},
    {1, "mnurams", "Washington Wizards", Site::league, "/wizards/"},
    {0, "mnuncaafootball", "NCAA Basketball", Site::none, ""},
    {1, "mnuncaafootballofficialsite", "NCAA Basketball (official site)", Site::ncaa, "/basketball/mens"},
    {1, "mnusepnca", "-", Site::none, ""},
    {1, "mnuapstandings", "Associated Press Top-25 College Basketball Poll", Site::pollServer,
     "/default.asp?c=ncaafootball&page=cfoot/misc/ap-poll.htm"},
    {1, "mnuusatodaystandings", "USA Today/ESPN Top-25 College Basketball Poll", Site::pollServer,
     "/default.asp?c=ncaafootball&page=cfoot/misc/usa-today-espn-poll.htm"},
    {1, "mnusepe", "-", Site::none, ""},
    {1, "mnuespnncaa", "ESPN - NCAA ", Site::espn, "/ncb/index"},
    {1, "mnufoxsportsncaa", "FoxSports - NCAA", Site::foxSports, "/named/FS/CBK"},
    {1, "mnusportslinencaa", "Sportsline - NCAA", Site::sportsLine, "/collegebasketball"},
    {1, "mnunbcsportsncaa", "NBC Sports - NCAA", Site::msnbc, "/news/NCAAHOOP_Front.asp?0dm=s201s&cp1=1&ta=y"},
    {1, "mnucnnsincaa", "CNN/SI - NCAA", Site::sportsIllustrated, "/basketball/ncaa/"},
    {1, "mnusportingnewsncaa", "Sporting News - NCAA", Site::sportingNews, "/cfootball/"},
    {1, "mnuyahoosportsncaa", "Yahoo! Sports - NCAA", Site::yahooSports, "/ncaab"},
    {1, "mnusepcoast", "-", Site::none, ""},
    {1, "mnuacc", "ACC - Atlantic Coast Conference", Site::acc, "/"},
    {1, "mnubig12", "Big 12", Site::big12, ""},
    {1, "mnubigeast", "Big East", Site::bigEast, "/"},
    {1, "mnubigten", "Big Ten", Site::bigTen, "/"},
    {1, "mnuconferenceusa", "Conference USA", Site::conferenceUsa, "/"},
    {1, "mnuindependent", "Independent", Site::pollServer,
     "/default.asp?c=ncaafootball&page=cfoot/conf/ind/index.htm"},
    {1, "mnumidamerican", "Mid-American", Site::midAmerican, "/"},
    {1, "mnumountainwest", "Mountain West", Site::mountainWest, "/"},
    {1, "mnupac10", "PAC 10 - Pacific 10", Site::pac10, "/"},
    {1, "mnusoutheastern", "SEC - Southeastern", Site::southeastern, "/"},
    {1, "mnusunbelt", "Sunbelt", Site::sunBelt, "/sports/mfb"},
    {1, "mnuwesternathletic", "WAC - Western Athletic", Site::westernAthletic, "/sport_front.asp?sportid=2"},
    {0, "mnufanforums", "Fan Forums", Site::none, ""},
    {1, "mnunflforum", "NBA Forum", Site::espnBoards, "/cgi/nba/request.dll?LIST&room=nba_nba"},
    {1, "mnusepnflf", "-", Site::none, ""},
    {1, "mnuncaaforum", "NCAA Forum", Site::espnBoards, "/cgi/ncaa/request.dll?LIST&room=ncb_m25"},
});

// One tab of TabStrip1, left to right. The first tab carries the home page,
// which comes from the settings, not from this table.
struct SiteTab {
    std::string_view caption;
    Site site;              // Site::none: the home page
    std::string_view path;  // path and query
};

//                                    caption                site                     path
inline constexpr auto kSiteTabs = std::to_array<SiteTab>({
    {"Home Page", Site::none, ""},
    {"ESPN - NBA", Site::espn, "/nba/index"},
    {"Fox Sports - NBA", Site::foxSportsMsn, "/nba"},
    {"Sportsline - NBA", Site::sportsLine, "/nba"},
    {"NBC Sports - NBA", Site::msnbcMsn, "/id/3032847/"},
    {"CNN/SI - NBA", Site::sportsIllustrated, "/basketball/"},
    {"Sporting News - NBA", Site::sportingNewsBare, "/nba"},
    {"Yahoo! Sports - NBA", Site::yahooSports, "/nba"},
});

// The host of a site; empty for Site::none.
std::string_view siteHost(Site site);
// "http://" + the site's host + the path and query, as written.
std::string siteAddress(Site site, std::string_view pathAndQuery);
// The address a menu entry opens; empty for a submenu or a separator.
std::string entryAddress(const DirectoryEntry& entry);
// The target a tab carries: the home address for the first tab, the site
// address for the others.
std::string tabTarget(const SiteTab& tab, const std::string& homeAddress);

}  // namespace tallpine
