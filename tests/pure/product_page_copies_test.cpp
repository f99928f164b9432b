// The copies of the product site's pages that the program carries: the
// start page made from the program's own catalogues, the help page from the
// user guide, which the README carries too. Shown with no base address of
// their own, so they must be self-contained: no script, nothing loaded from
// outside, every link absolute.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "browser/commands/product_pages.h"
#include "browser/directory/sites.h"
#include "browser/search/engines.h"
#include "browser/shell/toolbar_table.h"
#include "platform/core/html_escape.h"
#include "platform/core/product.h"

namespace tallpine {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string linkTo(std::string_view address, std::string_view caption) {
    return "<a href=\"" + escapeHtml(address) + "\">" + escapeHtml(caption) + "</a>";
}

TEST(StartPageCopy, LinksEveryDirectoryEntryWithItsMenuCaption) {
    const std::string html = startPageHtml();
    for (const DirectoryEntry& entry : kDirectory) {
        if (entry.site == Site::none) continue;
        EXPECT_NE(html.find(linkTo(entryAddress(entry), entry.caption)), std::string::npos) << entry.name;
    }
}

TEST(StartPageCopy, GroupsTheDirectoryUnderItsSubmenusInMenuOrder) {
    const std::string html = startPageHtml();
    std::size_t last = 0;
    for (const DirectoryEntry& entry : kDirectory) {
        if (entry.caption == "-") continue;
        const std::string piece = entry.site == Site::none ? "<h3>" + escapeHtml(entry.caption) + "</h3>"
                                                           : linkTo(entryAddress(entry), entry.caption);
        const std::size_t at = html.find(piece, last);
        ASSERT_NE(at, std::string::npos) << entry.name << " missing or out of order";
        last = at;
    }
    // Each separator of a submenu starts a new list.
    EXPECT_NE(html.find(linkTo(entryAddress(kDirectory[32]), kDirectory[32].caption) + "</li></ul><ul class=\"links\">"),
              std::string::npos);
}

TEST(StartPageCopy, LinksTheSevenSiteTabs) {
    const std::string html = startPageHtml();
    int tabs = 0;
    for (const SiteTab& tab : kSiteTabs) {
        if (tab.site == Site::none) continue;
        ++tabs;
        EXPECT_NE(html.find(linkTo(tabTarget(tab, ""), tab.caption)), std::string::npos) << tab.caption;
    }
    EXPECT_EQ(tabs, 7);
}

TEST(StartPageCopy, SaysWhatTheSearchBoxDoesAndNamesTheOfferedServices) {
    const std::string html = startPageHtml();
    EXPECT_NE(html.find("Search the Internet:"), std::string::npos);
    for (const EngineItem& item : kEngineMenu) {
        if (item.caption == "-") continue;
        EXPECT_EQ(html.find(escapeHtml(item.caption)) != std::string::npos, item.shown) << item.name;
    }
}

struct CopyCase {
    const char* name;
    ProductPage page;
    std::string_view title;
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

const CopyCase kCopies[] = {
    {"Start", ProductPage::Start, kStartPageTitle},
    {"Home", ProductPage::Home, kStartPageTitle},
    {"Help", ProductPage::Help, kHelpPageTitle},
};

class ProductPageCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ProductPageCopy, HasItsTitleAsTitleAndFirstHeading) {
    const std::string html = productPageHtml(GetParam().page);
    EXPECT_EQ(productPageTitle(GetParam().page), GetParam().title);
    const std::string title = escapeHtml(GetParam().title);
    EXPECT_NE(html.find("<title>" + title + "</title>"), std::string::npos);
    EXPECT_NE(html.find("<h1>" + title + "</h1>"), std::string::npos);
    EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
}

TEST_P(ProductPageCopy, HasNoScriptAndLoadsNothingFromOutside) {
    const std::string html = productPageHtml(GetParam().page);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_FALSE(std::regex_search(html, std::regex(R"re(\son[a-z]+=)re"))) << "an event handler attribute";
    EXPECT_EQ(html.find("<link"), std::string::npos);
    EXPECT_EQ(html.find("@import"), std::string::npos);
    EXPECT_EQ(html.find("url("), std::string::npos);
    EXPECT_EQ(html.find("<iframe"), std::string::npos);
    // Every picture is inline.
    const std::regex source(R"re(\ssrc="([^"]*)")re");
    int pictures = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), source); it != std::sregex_iterator(); ++it) {
        ++pictures;
        EXPECT_EQ((*it)[1].str().rfind("data:", 0), 0u) << (*it)[1].str();
    }
    EXPECT_GE(pictures, 1);
}

TEST_P(ProductPageCopy, EveryLinkIsAbsoluteAndOpensInTheSameView) {
    const std::string html = productPageHtml(GetParam().page);
    EXPECT_EQ(html.find("target="), std::string::npos);
    const std::regex href(R"re(<a href="([^"]*)">([^<]*)</a>)re");
    int links = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
        ++links;
        EXPECT_TRUE(std::regex_match((*it)[1].str(), std::regex(R"re(https?://[^/?#\s]+.*)re"))) << (*it)[1].str();
        EXPECT_FALSE((*it)[2].str().empty()) << "a link without text: " << (*it)[1].str();
    }
    // Every <a> is of the plain form checked above.
    std::size_t anchors = 0;
    for (std::size_t at = html.find("<a "); at != std::string::npos; at = html.find("<a ", at + 1)) ++anchors;
    EXPECT_EQ(anchors, static_cast<std::size_t>(links));
    EXPECT_GE(links, 1);
}

// The footer leads from each page to the other, never back to itself: a
// help page whose only link reloads the help page is a dead end.
TEST_P(ProductPageCopy, FooterLinksToTheOtherPageNotToItself) {
    const std::string html = productPageHtml(GetParam().page);
    const auto footer = html.find("<footer>");
    ASSERT_NE(footer, std::string::npos);
    const std::string tail = html.substr(footer);
    const bool help = GetParam().page == ProductPage::Help;
    const std::string helpLink = linkTo("http://" + std::string(product::kHost) + "/tallpine/tallpinehelp.htm",
                                         "Tallpine Help");
    const std::string startLink = linkTo(
        "http://" + std::string(product::kHost) + "/affiliates/?x=homepage&hp=basketball", "Basketball Start Page");
    EXPECT_EQ(tail.find(helpLink) != std::string::npos, !help) << tail;
    EXPECT_EQ(tail.find(startLink) != std::string::npos, help) << tail;
}

TEST_P(ProductPageCopy, FollowsADarkDesktop) {
    const std::string html = productPageHtml(GetParam().page);
    EXPECT_NE(html.find("@media (prefers-color-scheme: dark)"), std::string::npos);
    EXPECT_NE(html.find("<meta name=\"color-scheme\" content=\"light dark\">"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Pages, ProductPageCopy, ::testing::ValuesIn(kCopies),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(HelpPageCopy, NamesEveryToolbarCommandMenuAndSearchService) {
    const std::string html = helpPageHtml();
    for (const ToolbarEntry& entry : kToolbar1) {
        if (entry.action != ToolbarAction::None && entry.action != ToolbarAction::Favorite) {
            EXPECT_NE(html.find(std::string(entry.tooltip)), std::string::npos) << entry.key;
        }
    }
    for (const DirectoryEntry& entry : kDirectory) {
        if (entry.level == 0) {
            EXPECT_NE(html.find(escapeHtml(entry.caption)), std::string::npos) << entry.name;
        }
    }
    for (const EngineItem& item : kEngineMenu) {
        if (item.shown && item.caption != "-") {
            // The guide may shorten "... News Search" to "... News".
            std::string name(item.caption);
            if (const auto at = name.find(" Search"); at != std::string::npos && at > 0) name.erase(at);
            EXPECT_NE(html.find(escapeHtml(name)), std::string::npos) << item.name;
        }
    }
    for (const char* words : {"Set My Home Page", "Open", "Save", "IE Favorites", "Add to IE Favorites",
                              "Print Preview", "Change color scheme", "Internet Properties", "Exit",
                              "Edit My Favorite Buttons", "Favorite Buttons", "Donate to Tallpine",
                              "Tallpine Help", "About Tallpine", "Tallpine.conf", "cookies.sqlite",
                              "favorites", "Ctrl+F", "Alt+Home", "F5"})
        EXPECT_NE(html.find(words), std::string::npos) << words;
}

// The README's user guide is the guide itself, its sections one level down.
TEST(UserGuide, TheReadmeCarriesTheGuideAsItIs) {
    const std::string guide = fileText(TALLPINE_SOURCE_DIR "/data/help/user-guide.md");
    const std::string readme = fileText(TALLPINE_SOURCE_DIR "/README.md");
    ASSERT_FALSE(guide.empty());
    const std::string start = "<!-- user guide: generated from data/help/user-guide.md by scripts/user-guide.py readme -->";
    const std::string end = "<!-- end of user guide -->";
    const auto from = readme.find(start);
    const auto to = readme.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    std::string shifted = std::regex_replace(guide, std::regex("^## ", std::regex::multiline), "### ");
    while (!shifted.empty() && shifted.back() == '\n') shifted.pop_back();
    EXPECT_EQ(readme.substr(from + start.size(), to - from - start.size()), "\n\n" + shifted + "\n\n")
        << "run scripts/user-guide.py readme data/help/user-guide.md README.md";
}

}  // namespace
}  // namespace tallpine
