/*
 * Builds the start and help pages as whole HTML documents from the program's own tables. page()
 * gives every page the same head, style sheet, inline ball header and version footer.
 * startPageHtml fills its body from searchServices, tabLinks and directoryGroups; helpPageHtml
 * uses the user guide text. productPageHtml picks the page, and Home gets the Start page.
 */
#include "browser/commands/product_pages.h"

#include "about/about_texts.h"
#include "browser/commands/help_addresses.h"
#include "browser/commands/page_style.h"
#include "browser/commands/user_guide.h"
#include "browser/directory/sites.h"
#include "browser/favorites/home_defaults.h"
#include "browser/search/engines.h"
#include "platform/core/html_escape.h"
#include "platform/core/product.h"

namespace tallpine {

namespace {

// A basketball, drawn inline: the page has no address of its own to load a
// picture from.
constexpr std::string_view kBall =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
    "<circle cx='32' cy='32' r='30' fill='#e8731f' stroke='#3a1d08' stroke-width='3'/>"
    "<path d='M2 32h60M32 2v60M11 11c12 10 12 32 0 42M53 11c-12 10-12 32 0 42' fill='none' "
    "stroke='#3a1d08' stroke-width='3'/></svg>";

// Text as a data: address: every byte that could end the attribute or
// the address is written as %XX.
std::string dataAddress(std::string_view mediaType, std::string_view content) {
    // Indexed by half-bytes: '#' (0x23) becomes "%23".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "data:" + std::string(mediaType) + ",";
    for (char c : content) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters, digits and "-_.~ =/:," stay as they are, the blank included. Quotes, '<', '#'
        // and '%' are encoded, and page() still passes the result through escapeHtml.
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || std::string_view("-_.~ =/:,").find(c) != std::string_view::npos;
        if (plain) {
            out += c;
        } else {
            // High half first, then low.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::string link(std::string_view address, std::string_view text) {
    // Both the address and the caption go through escapeHtml.
    return "<a href=\"" + escapeHtml(address) + "\">" + escapeHtml(text) + "</a>";
}

// `onward` is the footer's link: each page leads to the other one, never
// to itself.
std::string page(std::string_view title, std::string_view lead, std::string_view body, std::string_view onward) {
    // The title and version are escaped; lead, body and onward go in as they are, because they
    // carry markup.
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<meta name=\"color-scheme\" content=\"light dark\"><title>" +
           escapeHtml(title) + "</title><style>" + std::string(kPageStyle) +
           "</style></head><body><header><img alt=\"\" src=\"" + escapeHtml(dataAddress("image/svg+xml", kBall)) +
           "\"><div><h1>" + escapeHtml(title) + "</h1><p class=\"lead\">" + std::string(lead) +
           "</p></div></header><main>" + std::string(body) + "</main><footer>" +
           escapeHtml(std::string(product::kTitle) + " " + versionLabel(product::kVersionMajor,
                                                                         product::kVersionMinor,
                                                                         product::kVersionRevision)) +
           " &middot; " + std::string(onward) + "</footer></body></html>";
}

// The menu-bar entries of the directory as they stand in the menus: an item
// of its own is a link, a submenu a group under its caption, its
// separators splitting it into lists.
std::string directoryGroups() {
    // leagueLinks gathers top-level links, groups the finished sections, group the open section
    // and list its open link list.
    std::string leagueLinks;
    std::string groups;
    std::string group;
    std::string list;
    auto endList = [&] {
        // Empty lists are never written, so two separators in a row give no empty list.
        if (!list.empty()) group += "<ul class=\"links\">" + list + "</ul>";
        list.clear();
    };
    auto endGroup = [&] {
        endList();
        if (!group.empty()) groups += group + "</section>";
        group.clear();
    };
    for (const DirectoryEntry& entry : kDirectory) {
        // A top-level entry first closes any open group.
        if (entry.level == 0) {
            endGroup();
            // A top-level entry with a site is a link of its own; one without starts a section
            // headed by its caption.
            if (entry.site != Site::none) {
                leagueLinks += "<li>" + link(entryAddress(entry), entry.caption) + "</li>";
            } else {
                group = "<section class=\"group\"><h3>" + escapeHtml(entry.caption) + "</h3>";
            }
        } else if (entry.caption == "-") {
            endList();
        } else {
            // Deeper entries of any level go into the open list alike.
            list += "<li>" + link(entryAddress(entry), entry.caption) + "</li>";
        }
    }
    // Closes the last group, which no later top-level entry closed.
    endGroup();
    // The league's own links always come first, ahead of every group, wherever they stand in the
    // table.
    return "<ul class=\"links\">" + leagueLinks + "</ul>" + groups;
}

std::string tabLinks() {
    std::string list;
    // Tabs without a site are left out.
    for (const SiteTab& tab : kSiteTabs)
        if (tab.site != Site::none) list += "<li>" + link(tabTarget(tab, ""), tab.caption) + "</li>";
    return "<ul class=\"links\">" + list + "</ul>";
}

// The services the engine menu offers, in its order.
std::string searchServices() {
    std::string names;
    for (const EngineItem& item : kEngineMenu) {
        // Hidden items and separators are skipped; the rest are joined with ", ".
        if (!item.shown || item.caption == "-") continue;
        if (!names.empty()) names += ", ";
        names += escapeHtml(item.caption);
    }
    return names;
}

}  // namespace

std::string startPageHtml() {
    const std::string body =
        "<section aria-labelledby=\"search\"><h2 id=\"search\">Search</h2><p>Type a word or two into "
        "&ldquo;Search the Internet:&rdquo; at the top of the window and press Enter: Tallpine sends them to "
        "the search service ticked in the menu &ldquo;Integrated Search Engine&rdquo; (" +
        searchServices() +
        ").</p></section>"
        "<section aria-labelledby=\"nba\"><h2 id=\"nba\">NBA news</h2>" +
        tabLinks() +
        "</section>"
        "<section aria-labelledby=\"directory\"><h2 id=\"directory\">Teams, college basketball and forums</h2>" +
        directoryGroups() + "</section>";
    // The start page leads on to the help page on the product site.
    return page(kStartPageTitle,
                "Your way in to the league, the teams, college basketball and the fans.",
                body, link(helpAddress(), kHelpPageTitle));
}

std::string helpPageHtml() {
    return page(kHelpPageTitle, "How to use Tallpine, the browser for basketball fans.", kUserGuideHtml,
                link(startPageDefault(), kStartPageTitle));
}

std::string_view productPageTitle(ProductPage which) {
    // Any page but Help takes the start page's title.
    return which == ProductPage::Help ? kHelpPageTitle : kStartPageTitle;
}

std::string productPageHtml(ProductPage which) {
    switch (which) {
        case ProductPage::Help: return helpPageHtml();
        // Start and Home fall through to the start page, as does any value outside the enum.
        case ProductPage::Start:
        case ProductPage::Home: break;
    }
    return startPageHtml();
}

}  // namespace tallpine
