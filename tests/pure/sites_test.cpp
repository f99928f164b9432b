// The site catalogue's shape and the addresses built from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "browser/directory/sites.h"

namespace tallpine {
namespace {

struct MenuShape {
    std::string name;
    int items = 0;
    int separators = 0;
};

// The level-0 entries in order, with how many items and separators each
// submenu holds.
std::vector<MenuShape> menuShapes() {
    std::vector<MenuShape> shapes;
    for (const DirectoryEntry& e : kDirectory) {
        if (e.level == 0) {
            shapes.push_back({std::string(e.name)});
        } else if (e.caption == "-") {
            ++shapes.back().separators;
        } else {
            ++shapes.back().items;
        }
    }
    return shapes;
}

TEST(DirectoryTable, MenuBarEntriesAndSubmenuSizes) {
    const std::vector<MenuShape> shapes = menuShapes();
    ASSERT_EQ(shapes.size(), 4u);
    const char* names[] = {"nflcom", "mnunflteams", "mnuncaafootball", "mnufanforums"};
    const int items[] = {0, 29, 22, 2};
    const int separators[] = {0, 0, 3, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(shapes[i].name, names[i]);
        EXPECT_EQ(shapes[i].items, items[i]);
        EXPECT_EQ(shapes[i].separators, separators[i]);
    }
    EXPECT_EQ(kDirectory.front().level, 0) << "the table must open with a menu-bar entry";
}

TEST(DirectoryTable, OnlyItemsThatOpenAPageCarryASite) {
    std::set<std::string_view> names;
    for (const DirectoryEntry& e : kDirectory) {
        SCOPED_TRACE(std::string(e.name));
        EXPECT_TRUE(names.insert(e.name).second) << "control names are unique";
        EXPECT_TRUE(e.level == 0 || e.level == 1);
        const bool separator = e.caption == "-";
        const bool submenu = e.level == 0 && e.name != "nflcom";
        if (separator || submenu) {
            EXPECT_EQ(e.site, Site::none);
            EXPECT_TRUE(e.path.empty());
            EXPECT_EQ(entryAddress(e), "");
        } else {
            EXPECT_NE(e.site, Site::none);
            EXPECT_FALSE(e.caption.empty());
            // A path, when there is one, starts at the root of the host.
            EXPECT_TRUE(e.path.empty() || e.path.front() == '/');
        }
    }
}

TEST(SiteHosts, EverySiteHasOneBareHost) {
    std::set<std::string_view> hosts;
    std::set<Site> sites;
    for (const SiteHost& row : kSiteHosts) {
        SCOPED_TRACE(std::string(row.host));
        EXPECT_NE(row.site, Site::none);
        EXPECT_TRUE(sites.insert(row.site).second) << "one row per site";
        EXPECT_TRUE(hosts.insert(row.host).second) << "one site per host";
        ASSERT_FALSE(row.host.empty());
        for (char c : row.host)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')
                << "a host name alone, without scheme, port or path: '" << c << "'";
    }
    // Every site that an entry or a tab points at has a host.
    for (const DirectoryEntry& e : kDirectory) {
        if (e.site != Site::none) {
            EXPECT_FALSE(siteHost(e.site).empty()) << e.name;
        }
    }
    for (const SiteTab& t : kSiteTabs) {
        if (t.site != Site::none) {
            EXPECT_FALSE(siteHost(t.site).empty()) << t.caption;
        }
    }
    EXPECT_EQ(siteHost(Site::none), "");
}

TEST(SiteHosts, PairedHostsOfOneParty) {
    // The bare Sporting News host is the other one without its leading label.
    const std::string_view full = siteHost(Site::sportingNews);
    const std::string_view bare = siteHost(Site::sportingNewsBare);
    ASSERT_NE(full.find('.'), std::string_view::npos);
    EXPECT_EQ(full.substr(full.find('.') + 1), bare);
    EXPECT_NE(siteHost(Site::foxSports), siteHost(Site::foxSportsMsn));
    EXPECT_NE(siteHost(Site::msnbc), siteHost(Site::msnbcMsn));
    EXPECT_NE(siteHost(Site::espn), siteHost(Site::espnBoards));
}

TEST(SiteHosts, PollServerIsANumericAddress) {
    const std::string_view host = siteHost(Site::pollServer);
    EXPECT_EQ(std::count(host.begin(), host.end(), '.'), 3);
    EXPECT_TRUE(std::all_of(host.begin(), host.end(),
                            [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); }));
}

TEST(SiteAddress, SchemeHostAndPathAsWritten) {
    const std::string host(siteHost(Site::league));
    EXPECT_EQ(siteAddress(Site::league, ""), "http://" + host);
    EXPECT_EQ(siteAddress(Site::league, "/blazers"), "http://" + host + "/blazers");
    // Queries are passed on untouched: no encoding, no reordering.
    const std::string query = "/default.asp?c=ncaafootball&page=cfoot/misc/ap-poll.htm";
    EXPECT_EQ(siteAddress(Site::pollServer, query), "http://" + std::string(siteHost(Site::pollServer)) + query);
}

TEST(SiteTabs, CaptionsAndTheHomeTab) {
    ASSERT_EQ(kSiteTabs.size(), 8u);
    EXPECT_EQ(kSiteTabs[0].caption, "Home Page");
    EXPECT_EQ(kSiteTabs[0].site, Site::none);
    // The home tab carries the home address exactly as stored, blanks and all.
    EXPECT_EQ(tabTarget(kSiteTabs[0], " my.site "), " my.site ");
    for (std::size_t i = 1; i < kSiteTabs.size(); ++i) {
        SCOPED_TRACE(std::string(kSiteTabs[i].caption));
        EXPECT_NE(kSiteTabs[i].site, Site::none);
        EXPECT_EQ(tabTarget(kSiteTabs[i], "ignored"), siteAddress(kSiteTabs[i].site, kSiteTabs[i].path));
    }
}

}  // namespace
}  // namespace tallpine
