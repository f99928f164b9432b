// The words of the questions a page puts to the user through the program's
// dialogs, and the host they name it by.
#include "platform/core/page_questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallpine {
namespace {

struct HostCase {
    const char* name;
    const char* address;
    const char* host;
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class HostOf : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostOf, NamesTheSiteAloneOrNothing) { EXPECT_EQ(hostOf(GetParam().address), GetParam().host); }

INSTANTIATE_TEST_SUITE_P(
    , HostOf,
    ::testing::ValuesIn(std::vector<HostCase>{
        // name, address, host
        {"Plain", "http://www.nba.com/", "www.nba.com"},
        {"PortPathQuery", "https://example.com:8443/a/b?c=d#e", "example.com"},
        {"NoPath", "http://127.0.0.1:8080", "127.0.0.1"},
        {"QueryRightAfterHost", "http://example.com?x=1", "example.com"},
        {"UserAndPassword", "http://anna:secret@example.com/", "example.com"},
        {"AtInThePathIsNoUser", "http://example.com/@someone", "example.com"},
        {"Ipv6KeepsItsBrackets", "http://[::1]:8080/", "[::1]"},
        {"LocalFile", "file:///home/anna/page.html", ""},
        {"Blank", "about:blank", ""},
        {"Data", "data:text/html,<script>alert(1)</script>", ""},
        {"Empty", "", ""},
    }),
    [](const auto& row) { return std::string(row.param.name); });

struct HeadingCase {
    const char* name;
    const char* host;
    PageQuestionKind kind;
    const char* heading;
};
void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.name; }

class QuestionHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(QuestionHeading, NamesWhoAsks) {
    const HeadingCase& c = GetParam();
    EXPECT_EQ(pageQuestionHeading(c.host, c.kind), c.heading);
}

INSTANTIATE_TEST_SUITE_P(
    , QuestionHeading,
    ::testing::ValuesIn(std::vector<HeadingCase>{
        // name, host, kind, heading
        {"Alert", "www.nba.com", PageQuestionKind::Alert, "www.nba.com says"},
        {"Confirm", "www.nba.com", PageQuestionKind::Confirm, "www.nba.com says"},
        {"Prompt", "www.nba.com", PageQuestionKind::Prompt, "www.nba.com says"},
        {"AlertWithoutHost", "", PageQuestionKind::Alert, "This page says"},
        {"LeavePage", "www.nba.com", PageQuestionKind::LeavePage, "Leave this page?"},
    }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PageQuestionWords, NameTheHostOrThisPage) {
    EXPECT_EQ(pageQuestionTitle("www.nba.com"), "www.nba.com");
    EXPECT_EQ(pageQuestionTitle(""), "This page");
    EXPECT_NE(leavePageText("www.nba.com").find("www.nba.com"), std::string::npos);
    EXPECT_EQ(leavePageText("").find("This page"), 0u);
    EXPECT_EQ(signInHeading("intranet.example"), "Sign in to intranet.example");
    EXPECT_EQ(signInHeading(""), "Sign in");
    EXPECT_EQ(notRespondingText("www.nba.com").find("www.nba.com is busy"), 0u);
}

TEST(PageQuestionWords, SignInQuotesTheRealmAndSaysWhenTheFirstTryFailed) {
    EXPECT_EQ(signInText("Members", false), "The site asks for a user name and password for \"Members\".");
    EXPECT_EQ(signInText("", false), "The site asks for a user name and password.");
    EXPECT_EQ(signInText("Members", true).find("The user name or password was not accepted. "), 0u);
}

}  // namespace
}  // namespace tallpine
