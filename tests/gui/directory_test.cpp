// The directory menus, the site tabs and the home page on the real main
// window, over the fake web view, settings and dialogs.
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "browser/directory/sites.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/fake_settings_store.h"
#include "tests/support/home_addresses.h"

namespace tallpine::testing {
namespace {

// ---- Every menu entry that opens a page ----

struct MenuCase {
    const char* parent;  // the menu-bar entry it sits under; nullptr: on the menu bar
    // The widget name menuItem looks the entry up by. It also becomes the test's name suffix.
    const char* name;
    // The label the item must show, compared exactly.
    const char* caption;
    Site site;
    // Passed with `site` to siteAddress to build the single address the item must open.
    const char* path;
};

// Written out here, apart from the catalogue, so that a slip in either shows.
// In menu order.
constexpr MenuCase kMenuCases[] = {
    {nullptr, "nflcom", "NBA.com", Site::league, ""},
    {"mnunflteams", "mnucardinals", "Atlanta Hawks", Site::league, "/hawks/"},
    {"mnunflteams", "mnuatlantafalcons", "Boston Celtics", Site::league, "/celtics/"},
    {"mnunflteams", "mnuravens", "Chicago Bulls", Site::league, "/bulls/"},
    {"mnunflteams", "mnubills", "Cleveland Caveliers", Site::league, "/cavaliers/index.html"},
    {"mnunflteams", "mnupanthers", "Denver Nuggets", Site::league, "/nuggets/"},
    {"mnunflteams", "mnubears", "Dallas Mavericks", Site::league, "/mavericks/"},
    {"mnunflteams", "mnubengals", "Detroit Pistons", Site::league, "/pistons/"},
    {"mnunflteams", "mnubrowns", "Golden State Warriors", Site::league, "/warriors/"},
    {"mnunflteams", "mnucowboys", "Houston Rockets", Site::league, "/rockets/"},
    {"mnunflteams", "mnubroncos", "Indiana Pacers", Site::league, "/pacers/"},
    {"mnunflteams", "mnulions", "Los Angelas Clippers", Site::league, "/clippers/"},
    {"mnunflteams", "mnupackers", "Los Angelas Lakers", Site::league, "/lakers/"},
    {"mnunflteams", "mnutexans", "Memphis Grizzlies", Site::league, "/grizzlies/"},
    {"mnunflteams", "mnucolts", "Miami Heat", Site::league, "/heat/"},
    {"mnunflteams", "mnujaguars", "Milwaukee Bucks", Site::league, "/bucks/"},
    {"mnunflteams", "mnuchiefs", "Minnesota Timberwolves", Site::league, "/timberwolves/"},
    {"mnunflteams", "mnumiami", "New Orleans Hornets", Site::league, "/hornets/"},
    {"mnunflteams", "mnuvikings", "New Jersey Nets", Site::league, "/nets/"},
    {"mnunflteams", "mnupatriots", "New York Knickerbockers", Site::league, "/knicks/"},
    {"mnunflteams", "mnusaints", "Orlando Magic", Site::league, "/magic/"},
    {"mnunflteams", "mnugiants", "Philadelphia 76ers", Site::league, "/sixers/"},
    {"mnunflteams", "mnujets", "Phoenix Suns", Site::league, "/suns/"},
    {"mnunflteams", "mnuraiders", "Portland Trailblazers", Site::league, "/blazers"},
    {"mnunflteams", "mnueagles", "Sacremento Kings", Site::league, "/kings/"},
    {"mnunflteams", "mnusteelers", "San Antonio Spurs", Site::league, "/spurs/"},
    {"mnunflteams", "mnuchargers", "Seattle SuperSonics", Site::league, "/sonics/"},
    {"mnunflteams", "mnu49ers", "Toronto Raptors", Site::league, "/raptors/"},
    {"mnunflteams", "mnuseahawks", "Utah Jazz", Site::league, "/jazz/"},
    {"mnunflteams", "mnurams", "Washington Wizards", Site::league, "/wizards/"},
    {"mnuncaafootball", "mnuncaafootballofficialsite", "NCAA Basketball (official site)", Site::ncaa,
     "/basketball/mens"},
    {"mnuncaafootball", "mnuapstandings", "Associated Press Top-25 College Basketball Poll", Site::pollServer,
     "/default.asp?c=ncaafootball&page=cfoot/misc/ap-poll.htm"},
    {"mnuncaafootball", "mnuusatodaystandings", "USA Today/ESPN Top-25 College Basketball Poll", Site::pollServer,
     "/default.asp?c=ncaafootball&page=cfoot/misc/usa-today-espn-poll.htm"},
    {"mnuncaafootball", "mnuespnncaa", "ESPN - NCAA ", Site::espn, "/ncb/index"},
    {"mnuncaafootball", "mnufoxsportsncaa", "FoxSports - NCAA", Site::foxSports, "/named/FS/CBK"},
    {"mnuncaafootball", "mnusportslinencaa", "Sportsline - NCAA", Site::sportsLine, "/collegebasketball"},
    {"mnuncaafootball", "mnunbcsportsncaa", "NBC Sports - NCAA", Site::msnbc,
     "/news/NCAAHOOP_Front.asp?0dm=s201s&cp1=1&ta=y"},
    {"mnuncaafootball", "mnucnnsincaa", "CNN/SI - NCAA", Site::sportsIllustrated, "/basketball/ncaa/"},
    {"mnuncaafootball", "mnusportingnewsncaa", "Sporting News - NCAA", Site::sportingNews, "/cfootball/"},
    {"mnuncaafootball", "mnuyahoosportsncaa", "Yahoo! Sports - NCAA", Site::yahooSports, "/ncaab"},
    {"mnuncaafootball", "mnuacc", "ACC - Atlantic Coast Conference", Site::acc, "/"},
    {"mnuncaafootball", "mnubig12", "Big 12", Site::big12, ""},
    {"mnuncaafootball", "mnubigeast", "Big East", Site::bigEast, "/"},
    {"mnuncaafootball", "mnubigten", "Big Ten", Site::bigTen, "/"},
    {"mnuncaafootball", "mnuconferenceusa", "Conference USA", Site::conferenceUsa, "/"},
    {"mnuncaafootball", "mnuindependent", "Independent", Site::pollServer,
     "/default.asp?c=ncaafootball&page=cfoot/conf/ind/index.htm"},
    {"mnuncaafootball", "mnumidamerican", "Mid-American", Site::midAmerican, "/"},
    {"mnuncaafootball", "mnumountainwest", "Mountain West", Site::mountainWest, "/"},
    {"mnuncaafootball", "mnupac10", "PAC 10 - Pacific 10", Site::pac10, "/"},
    {"mnuncaafootball", "mnusoutheastern", "SEC - Southeastern", Site::southeastern, "/"},
    {"mnuncaafootball", "mnusunbelt", "Sunbelt", Site::sunBelt, "/sports/mfb"},
    {"mnuncaafootball", "mnuwesternathletic", "WAC - Western Athletic", Site::westernAthletic,
     "/sport_front.asp?sportid=2"},
    {"mnufanforums", "mnunflforum", "NBA Forum", Site::espnBoards, "/cgi/nba/request.dll?LIST&room=nba_nba"},
    {"mnufanforums", "mnuncaaforum", "NCAA Forum", Site::espnBoards, "/cgi/ncaa/request.dll?LIST&room=ncb_m25"},
};

// gtest finds PrintTo by argument-dependent lookup, so a failing case is reported by its menu name
// rather than as raw bytes.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

// Each parameter gets its own fixture instance, so every menu case starts from a fresh window and
// fake web view.
class DirectoryMenu : public BrowserFixture, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(DirectoryMenu, ItemOpensItsAddressOnce) {
    const MenuCase& c = GetParam();
    frmBrowser& w = load();
    Gtk::MenuItem* item = w.menuItem(c.name);
    // menuItem gives nullptr for a name it does not know. The ASSERT ends the case before that
    // pointer is dereferenced.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->get_label(), c.caption);
    // A menu entry that opens a page must be a leaf with no submenu of its own.
    EXPECT_EQ(item->get_submenu(), nullptr);
    if (c.parent) {
        ASSERT_NE(w.menuItem(c.parent), nullptr);
        // The item must sit directly in its parent's submenu, not nested deeper.
        EXPECT_EQ(item->get_parent(), w.menuItem(c.parent)->get_submenu());
    } else {
        EXPECT_EQ(item->get_parent(), &w.menuBar);
    }
    // Clearing after load leaves only what the activation itself does in the fake's record.
    web.clear();
    item->activate();
    EXPECT_EQ(web.navigations, std::vector<std::string>{siteAddress(c.site, c.path)});
    // The fake records every call, so a count of one means the navigation was the only thing the
    // item did.
    EXPECT_EQ(web.calls.size(), 1u) << "the item does nothing but navigate";
}

// The name generator uses each case's widget name as the test name. gtest needs these to be unique
// and made of letters, digits or underscores, which every name in kMenuCases is.
INSTANTIATE_TEST_SUITE_P(EveryEntry, DirectoryMenu, ::testing::ValuesIn(kMenuCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Names of the children of a menu shell, in order; separators as "-".
std::vector<std::string> childNames(Gtk::MenuShell& shell) {
    std::vector<std::string> names;
    // get_children keeps the shell's order. Separators become "-" so a test can check where they
    // sit without knowing their names.
    for (Gtk::Widget* child : shell.get_children())
        names.push_back(dynamic_cast<Gtk::SeparatorMenuItem*>(child) ? "-" : std::string(child->get_name()));
    return names;
}

using DirectoryMenus = BrowserFixture;

TEST_F(DirectoryMenus, SitBetweenFileAndTheSearchEngineMenu) {
    frmBrowser& w = create();
    const std::vector<std::string> bar = childNames(w.menuBar);
    // Checked first so the six-element slice below cannot read past the end of the bar.
    ASSERT_GE(bar.size(), 6u);
    // Only the first six entries of the bar are pinned. Whatever follows the search-engine menu is
    // not checked.
    EXPECT_EQ(std::vector<std::string>(bar.begin(), bar.begin() + 6),
              (std::vector<std::string>{"mnufile", "nflcom", "mnunflteams", "mnuncaafootball", "mnufanforums",
                                        "mnuintegratedsearchengine"}));
}

TEST_F(DirectoryMenus, SubmenusHoldTheirItemsInOrderWithTheSeparators) {
    frmBrowser& w = create();
    // Each submenu, separators left out, lists the cases' items in order.
    for (const char* parent : {"mnunflteams", "mnuncaafootball", "mnufanforums"}) {
        SCOPED_TRACE(parent);
        std::vector<std::string> expected;
        for (const MenuCase& c : kMenuCases)
            if (c.parent && std::string(c.parent) == parent) expected.emplace_back(c.name);
        std::vector<std::string> items = childNames(*w.menuItem(parent)->get_submenu());
        // std::erase removes every "-" entry, leaving only the named items to compare.
        std::erase(items, "-");
        EXPECT_EQ(items, expected);
    }
    const std::vector<std::string> ncaa = childNames(*w.menuItem("mnuncaafootball")->get_submenu());
    // The table holds 22 items under this menu, so 25 children means exactly three separators, at
    // indexes 1, 4 and 12. Index 13 is then the first conference item.
    ASSERT_EQ(ncaa.size(), 25u);
    EXPECT_EQ(ncaa[1], "-");
    EXPECT_EQ(ncaa[4], "-");
    EXPECT_EQ(ncaa[12], "-");
    EXPECT_EQ(ncaa[13], "mnuacc");
    // Two forum items with one separator between them.
    EXPECT_EQ(childNames(*w.menuItem("mnufanforums")->get_submenu()),
              (std::vector<std::string>{"mnunflforum", "-", "mnuncaaforum"}));
    // The separators keep their control names.
    for (const char* sep : {"mnusepnca", "mnusepe", "mnusepcoast", "mnusepnflf"})
        EXPECT_NE(dynamic_cast<Gtk::SeparatorMenuItem*>(w.menuItem(sep)), nullptr) << sep;
}

// ---- Every tab ----

struct TabCase {
    const char* name;
    // The 1-based tab number. Tests subtract one for the notebook page index and for tabTargets.
    int tab;
    const char* caption;
    Site site;  // Site::none: the start page
    const char* path;
};

// In tab order, covering all eight pages the tests assert the notebook holds.
constexpr TabCase kTabCases[] = {
    {"HomePage", 1, "Home Page", Site::none, ""},
    {"Espn", 2, "ESPN - NBA", Site::espn, "/nba/index"},
    {"FoxSports", 3, "Fox Sports - NBA", Site::foxSportsMsn, "/nba"},
    {"Sportsline", 4, "Sportsline - NBA", Site::sportsLine, "/nba"},
    {"NbcSports", 5, "NBC Sports - NBA", Site::msnbcMsn, "/id/3032847/"},
    {"CnnSi", 6, "CNN/SI - NBA", Site::sportsIllustrated, "/basketball/"},
    {"SportingNews", 7, "Sporting News - NBA", Site::sportingNewsBare, "/nba"},
    {"YahooSports", 8, "Yahoo! Sports - NBA", Site::yahooSports, "/nba"},
};

// Cases print as their tab number in failure messages.
void PrintTo(const TabCase& c, std::ostream* os) { *os << "tab " << c.tab; }

class SiteTab : public BrowserFixture, public ::testing::WithParamInterface<TabCase> {};

TEST_P(SiteTab, ChoosingTheTabOpensItsTarget) {
    const TabCase& c = GetParam();
    frmBrowser& w = load();
    // Asserting eight pages first keeps get_nth_page from being asked for a page that does not
    // exist.
    ASSERT_EQ(w.TabStrip1.get_n_pages(), 8);
    Gtk::Widget* page = w.TabStrip1.get_nth_page(c.tab - 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(w.TabStrip1.get_tab_label_text(*page), c.caption);
    // Site::none maps to kStartPage instead of going through siteAddress.
    const std::string expected = c.site == Site::none ? kStartPage : siteAddress(c.site, c.path);
    EXPECT_EQ(w.tabTargets.at(c.tab - 1), expected);

    // Stand on another tab first, then choose this one as the user does.
    w.TabStrip1.set_current_page(c.tab == 1 ? 1 : 0);
    // Cleared after the detour so whatever the detour navigated to is not counted. Tab 1 detours
    // to index 1; every other tab detours to index 0.
    web.clear();
    w.TabStrip1.set_current_page(c.tab - 1);
    EXPECT_EQ(web.navigations, std::vector<std::string>{expected});
    // A single recorded call means selecting the tab only navigates.
    EXPECT_EQ(web.calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryTab, SiteTab, ::testing::ValuesIn(kTabCases),
                         [](const auto& row) { return std::string(row.param.name); });

using SiteTabs = BrowserFixture;

TEST_F(SiteTabs, SetUpNavigatesNowhereAndLeavesTheFirstTabSelected) {
    frmBrowser& w = load();
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_EQ(w.TabStrip1.get_current_page(), 0);
    // tabTargets holds one address per tab.
    EXPECT_EQ(w.tabTargets.size(), 8u);
    // No tooltip on the home tab until a home page is set.
    Gtk::Widget* label = w.TabStrip1.get_tab_label(*w.TabStrip1.get_nth_page(0));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->get_has_tooltip());
}

TEST_F(SiteTabs, NavigatingByOtherMeansLeavesTheSelectedTab) {
    frmBrowser& w = load();
    // selectTab takes the 1-based tab number, so tab 2 is notebook page index 1, as the next line
    // checks.
    w.selectTab(2);  // "ESPN - NBA"
    ASSERT_EQ(w.TabStrip1.get_current_page(), 1);
    web.clear();
    w.menuItem("mnucardinals")->activate();
    // The fake replays a load's events for the menu's address. None of them may move the tab
    // selection.
    web.raiseDownloadBegin();
    web.raiseNavigateComplete2(siteAddress(Site::league, "/hawks/"));
    web.raiseDocumentComplete(siteAddress(Site::league, "/hawks/"));
    web.raiseDownloadComplete();
    EXPECT_EQ(w.TabStrip1.get_current_page(), 1);
    // Only the menu's own navigation is recorded; the replayed events cause no further navigation.
    EXPECT_EQ(web.navigations, std::vector<std::string>{siteAddress(Site::league, "/hawks/")});
}

TEST_F(SiteTabs, ReselectingTheSelectedTabOpensItAgain) {
    frmBrowser& w = load();
    w.selectTab(3);
    w.selectTab(3);
    // Selecting the tab that is already selected still navigates, giving two identical entries.
    EXPECT_EQ(web.navigations, std::vector<std::string>(2, siteAddress(Site::foxSportsMsn, "/nba")));
}

// The fixture's settings, unreadable while `failing` is set.
class UnreadableSettings final : public SettingsStore {
public:
    // Public so the test can make reads fail at an exact point and then recover.
    bool failing = false;
    std::string Read(std::string_view app, std::string_view section, std::string_view key,
                     std::string_view defaultValue) override {
        // Only reading fails. Writes keep working throughout.
        if (failing) throw std::runtime_error("settings unreadable");
        return values_.Read(app, section, key, defaultValue);
    }
    void Write(std::string_view app, std::string_view section, std::string_view key,
               std::string_view value) override {
        values_.Write(app, section, key, value);
    }

private:
    // The real values live in an ordinary fake store, so reads behave normally whenever `failing`
    // is false.
    FakeSettingsStore values_;
};

// While the tabs are set up the program moves the selection itself, and the
// tabs open nothing. A set-up that failed part-way used to leave them that
// way for the rest of the run.
TEST(SiteTabsSetUp, FailingPartWayLeavesTheTabsOpeningTheirSites) {
    // Declared outside the window's block, so these fakes are destroyed after the window that uses
    // them.
    UnreadableSettings settings;
    FakeWebView web;
    FakeDialogs dialogs;
    FakeShell shell;
    {
        frmBrowser window(Services{settings, web, dialogs, shell, {}, {}});
        window.Form_Load();
        ASSERT_EQ(window.TabStrip1.get_n_pages(), 8);
        // Reads fail only during this one setupTabs call, so the set-up throws part-way through.
        // Clearing the flag afterwards shows what state it left behind.
        settings.failing = true;
        EXPECT_ANY_THROW(window.setupTabs());
        settings.failing = false;
        web.clear();
        window.selectTab(3);
        // Tab 3 must still open its site after the aborted set-up.
        EXPECT_EQ(web.navigations, std::vector<std::string>{siteAddress(Site::foxSportsMsn, "/nba")});
    }
    // Runs queued work from the window's destruction while the fakes still exist.
    pumpEvents();
}

// ---- Start page and activation ----

using StartPage = BrowserFixture;

TEST_F(StartPage, FirstActivationOpensTheStartPageOnceAndLaterOnesNothing) {
    frmBrowser& w = load();
    ASSERT_TRUE(web.navigations.empty());
    // The first activation opens the start page without moving the selection off the first tab.
    w.Form_Activate();
    EXPECT_EQ(web.navigations, std::vector<std::string>{kStartPage});
    EXPECT_EQ(w.TabStrip1.get_current_page(), 0);
    // Switching away to tab 4 and coming back to the window (the About window
    // closing, another program losing the focus) selects nothing again.
    w.selectTab(4);
    web.clear();
    // Two later activations: neither may navigate or change the selected tab.
    w.Form_Activate();
    w.Form_Activate();
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_EQ(w.TabStrip1.get_current_page(), 3);
}

TEST_F(StartPage, ShowingTheWindowOpensTheStartPageExactlyOnce) {
    // Going through show() rather than a direct Form_Activate call, the start page must still be
    // opened exactly once.
    show();
    EXPECT_EQ(web.navigations, std::vector<std::string>{kStartPage});
}

TEST_F(StartPage, StoredHomePageIsOpenedExactlyAsTyped) {
    // Spaces on both sides test that the stored address is neither trimmed nor rewritten before
    // navigating.
    settings.set("Home", "Address", " bare-site.example ");
    frmBrowser& w = load();
    w.Form_Activate();
    EXPECT_EQ(web.navigations, std::vector<std::string>{" bare-site.example "});
}

// ---- The home page's readers and Set My Home Page ----

using HomePage = BrowserFixture;

// n is the 1-based tab number. A missing label or a label without a tooltip both give "", so "no
// tooltip" compares equal to an empty one.
std::string tabTooltip(frmBrowser& w, int n) {
    Gtk::Widget* label = w.TabStrip1.get_tab_label(*w.TabStrip1.get_nth_page(n - 1));
    return label && label->get_has_tooltip() ? std::string(label->get_tooltip_text()) : std::string();
}

TEST_F(HomePage, EachReaderHasItsOwnDefaultOnAFirstRun) {
    // With nothing stored, three readers of the home page each fall back to a different default.
    // The start page gets kStartPage, the Search button gets no tooltip, and the proposal gets
    // kHomeButtonPage.
    frmBrowser& w = load();
    // The start page: the affiliate page.
    EXPECT_EQ(w.tabTargets.at(0), kStartPage);
    // The Search button: no tooltip.
    EXPECT_FALSE(w.Command1.get_has_tooltip());
    // Set My Home Page proposes the basketball page, not the affiliate page.
    w.menuItem("mnusetmypage")->activate();
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].proposal, kHomeButtonPage);
}

TEST_F(HomePage, StoredAddressIsTheSearchTooltipAndTheProposal) {
    // One stored value must reach all three readers: the Search tooltip, the first tab's target
    // and the proposal.
    settings.set("Home", "Address", "www.example.net/hoops");
    frmBrowser& w = load();
    EXPECT_EQ(w.Command1.get_tooltip_text(), "www.example.net/hoops");
    EXPECT_EQ(w.tabTargets.at(0), "www.example.net/hoops");
    w.menuItem("mnusetmypage")->activate();
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].proposal, "www.example.net/hoops");
}

TEST_F(HomePage, AcceptedAddressIsStoredAndCarriedByTheFirstTabWithoutNavigating) {
    settings.set("Home", "Address", "http://old.example/");
    frmBrowser& w = load();
    // Standing on tab 2 (index 1) shows that storing a new home page does not change the selected
    // tab.
    w.selectTab(2);
    web.clear();
    // The fake input dialog hands out queued answers in order, one per prompt.
    dialogs.answers = {"my-team.example"};

    w.menuItem("mnusetmypage")->activate();

    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].prompt, "Enter the URL of your homepage ");
    EXPECT_EQ(dialogs.inputs[0].title, "Enter the URL of your homepage");
    EXPECT_EQ(dialogs.inputs[0].proposal, "http://old.example/");
    // Exactly one write: the new address, under the Tallpine application's Home section.
    EXPECT_EQ(settings.writes,
              (std::vector<struct FakeSettingsStore::Write>{{"Tallpine", "Home", "Address", "my-team.example"}}));
    EXPECT_EQ(w.tabTargets.at(0), "my-team.example");
    EXPECT_EQ(tabTooltip(w, 1), "my-team.example");
    EXPECT_TRUE(web.calls.empty()) << "the current page stays";
    EXPECT_EQ(w.TabStrip1.get_current_page(), 1);
    // The Search button keeps the address it was given at start.
    EXPECT_EQ(w.Command1.get_tooltip_text(), "http://old.example/");

    // The Home Page tab now opens the new address, as typed.
    w.selectTab(1);
    // Only this navigation is recorded, because web was cleared before the menu was used and
    // nothing since has navigated.
    EXPECT_EQ(web.navigations, std::vector<std::string>{"my-team.example"});
}

struct RefusalCase {
    const char* name;
    // One entry per prompt; {""} is OK pressed on a cleared field.
    std::deque<std::string> answers;  // empty: the user pressed Cancel
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class HomePageRefused : public BrowserFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HomePageRefused, ChangesNothing) {
    frmBrowser& w = load();
    dialogs.answers = GetParam().answers;
    web.clear();
    w.menuItem("mnusetmypage")->activate();
    // The prompt is shown once; a refused answer brings no second prompt.
    EXPECT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_TRUE(settings.writes.empty());
    // No value is stored at all, not even an empty one, so the first run's defaults stay in force.
    EXPECT_FALSE(settings.get("Home", "Address").has_value());
    EXPECT_EQ(w.tabTargets.at(0), kStartPage);
    EXPECT_EQ(tabTooltip(w, 1), "");
    EXPECT_TRUE(web.calls.empty());
    EXPECT_TRUE(dialogs.messages.empty()) << "no message either";
}

// Both an empty answer accepted with OK and a cancelled prompt must leave everything as it was.
INSTANTIATE_TEST_SUITE_P(EmptyOrCancelled, HomePageRefused,
                         ::testing::Values(RefusalCase{"ClearedAndOk", {""}}, RefusalCase{"Cancel", {}}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine::testing
