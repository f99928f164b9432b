// The pages shown in place of a page that could not be shown: what they say,
// and that an address from a page can never become markup in them.
#include "platform/error_pages.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

namespace tallpine {
namespace {

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST(ErrorPages, AnAddressWithMarkupIsShownAsTextNeverRun) {
    const std::string hostile = "http://x.test/\"><script>alert('x')</script>&amp;";
    for (const std::string& html :
         {stoppedPageHtml(hostile, PageEnd::Crashed), untrustedPageHtml(hostile, certificateProblems(0))}) {
        EXPECT_FALSE(contains(html, "<script>")) << html;
        EXPECT_FALSE(contains(html, "x.test/\"")) << html;
        EXPECT_TRUE(contains(html, "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;amp;")) << html;
    }
}

struct EndCase {
    const char* name;
    PageEnd why;
    const char* says;
};
class StoppedPage : public ::testing::TestWithParam<EndCase> {};

TEST_P(StoppedPage, GivesTitleReasonAddressAndWhatToDo) {
    const std::string html = stoppedPageHtml("http://www.tallpine.example/a", GetParam().why);
    EXPECT_TRUE(contains(html, "<title>This page stopped working</title>"));
    EXPECT_TRUE(contains(html, GetParam().says));
    EXPECT_TRUE(contains(html, "http://www.tallpine.example/a"));
    EXPECT_TRUE(contains(html, "Refresh"));
}

INSTANTIATE_TEST_SUITE_P(ErrorPages, StoppedPage,
                         ::testing::ValuesIn(std::vector<EndCase>{
                             {"Crashed", PageEnd::Crashed, "ended unexpectedly"},
                             {"OutOfMemory", PageEnd::OutOfMemory, "more memory"},
                             {"EndedByProgram", PageEnd::EndedByProgram, "no longer responded"},
                         }),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ErrorPages, EveryCertificateProblemIsNamedInFlagOrder) {
    const auto problems = certificateProblems(G_TLS_CERTIFICATE_EXPIRED | G_TLS_CERTIFICATE_UNKNOWN_CA);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_TRUE(contains(problems[0], "not issued by an authority"));
    EXPECT_TRUE(contains(problems[1], "expired"));
    EXPECT_EQ(certificateProblems(G_TLS_CERTIFICATE_VALIDATE_ALL).size(), 7u);
    // An unknown or empty set of flags still gives a reason.
    EXPECT_EQ(certificateProblems(0), std::vector<std::string>{"The certificate could not be checked."});
    EXPECT_EQ(certificateProblems(1u << 20), std::vector<std::string>{"The certificate could not be checked."});

    const std::string html = untrustedPageHtml("https://localhost:1/", problems);
    EXPECT_TRUE(contains(html, "<title>This site is not trusted</title>"));
    EXPECT_TRUE(contains(html, "<li>The certificate has expired.</li>"));
}

}  // namespace
}  // namespace tallpine
