// What a page may open in a new window: exactly what a link on the page
// could reach, never a local file or one of the program's own pages.
#include "platform/core/new_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallpine {
namespace {

struct OpenCase {
    const char* name;
    const char* target;
    const char* opener;
    bool allowed;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class PageMayOpenWindow : public ::testing::TestWithParam<OpenCase> {};

TEST_P(PageMayOpenWindow, OnlyWhatALinkOnThePageCouldReach) {
    const OpenCase& c = GetParam();
    EXPECT_EQ(pageMayOpenWindow(c.target, c.opener), c.allowed) << c.target << " from " << c.opener;
}

constexpr const char* kPage = "http://127.0.0.1:8080/page.html";

INSTANTIATE_TEST_SUITE_P(
    , PageMayOpenWindow,
    ::testing::ValuesIn(std::vector<OpenCase>{
        // name, target, opener, allowed
        {"Blank", "", kPage, true},
        {"AboutBlank", "about:blank", kPage, true},
        {"AboutBlankUpperCase", "ABOUT:BLANK", kPage, true},
        {"Http", "http://www.nba.example/", kPage, true},
        {"Https", "https://signin.example/login?next=1", kPage, true},
        {"HttpsUpperCase", "HTTPS://signin.example/", kPage, true},
        {"JavaScript", "javascript:opener.postMessage('hi', '*')", kPage, true},
        {"BlobOfThePagesOrigin", "blob:http://127.0.0.1:8080/0d1f2a9c-aaaa", kPage, true},
        {"BlobOfThePagesOriginUpperCase", "BLOB:HTTP://127.0.0.1:8080/0d1f", kPage, true},
        {"BlobOfAnotherPort", "blob:http://127.0.0.1:9090/0d1f2a9c", kPage, false},
        {"BlobOfAnotherHost", "blob:http://evil.example/0d1f2a9c", kPage, false},
        {"BlobOfAHostThatStartsAlike", "blob:http://127.0.0.1:80800/0d1f", kPage, false},
        {"BlobWithoutOrigin", "blob:0d1f2a9c", kPage, false},
        {"BlobFromABlankOpener", "blob:http://127.0.0.1:8080/0d1f", "about:blank", false},
        {"LocalFile", "file:///etc/passwd", kPage, false},
        {"LocalFileUpperCase", "FILE:///etc/passwd", kPage, false},
        {"LocalFileFromALocalPage", "file:///home/me/other.html", "file:///home/me/page.html", false},
        {"FavouritesScheme", "tallpine-favorites:///", kPage, false},
        {"Data", "data:text/html,<script>alert(1)</script>", kPage, false},
        {"DataUpperCase", "DATA:text/html,hi", kPage, false},
        {"OtherAboutPage", "about:srcdoc", kPage, false},
        {"ViewSource", "view-source:http://www.nba.example/", kPage, false},
        {"UnknownScheme", "somescheme://x/", kPage, false},
        {"AddressStartingWithABlank", " file:///etc/passwd", kPage, false},
    }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(OriginLength, IsTheSchemeAndHostAtTheFront) {
    EXPECT_EQ(originLength("https://host:8080/a"), std::string("https://host:8080").size());
    EXPECT_EQ(originLength("http://host"), std::string("http://host").size());
    EXPECT_EQ(originLength("http://host?q"), std::string("http://host").size());
    EXPECT_EQ(originLength("http:///path"), 0u);
    EXPECT_EQ(originLength("about:blank"), 0u);
    EXPECT_EQ(originLength("://host/"), 0u);
    EXPECT_EQ(originLength("1http://host/"), 0u);
    EXPECT_EQ(originLength(""), 0u);
}

}  // namespace
}  // namespace tallpine
