// What a command-line argument asks the program to open.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "browser/shell/start_request.h"

namespace tallpine {
namespace {

using Kind = StartRequest::Kind;

// Files that exist in the pretend file system; the current folder is
// "/home/fan/site".
const std::set<std::string> kExisting{"/home/fan/site/index.html", "/home/fan/site/a b.html",
                                      "/home/fan/site/docs/page.html", "/home/fan/site/www.example.com"};

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    Kind kind;
    const char* address;  // for Address
    const char* problem;  // for Malformed: a part of the message
};

const Case kCases[] = {
    {"no_argument_is_the_home_page", {}, Kind::HomePage, "", ""},
    {"web_address_as_given", {"http://www.example.com/a?b=1#c"}, Kind::Address, "http://www.example.com/a?b=1#c", ""},
    {"secure_address_as_given", {"https://example.org"}, Kind::Address, "https://example.org", ""},
    {"file_address_as_given", {"file:///tmp/a%20b.html"}, Kind::Address, "file:///tmp/a%20b.html", ""},
    {"about_blank_as_given", {"about:blank"}, Kind::Address, "about:blank", ""},
    {"absolute_path_is_a_file_address", {"/tmp/a b.html"}, Kind::Address, "file:///tmp/a%20b.html", ""},
    {"absolute_path_that_does_not_exist_still_opens", {"/nowhere/x.html"}, Kind::Address, "file:///nowhere/x.html", ""},
    {"relative_file_in_the_current_folder", {"index.html"}, Kind::Address, "file:///home/fan/site/index.html", ""},
    {"relative_file_with_a_blank", {"a b.html"}, Kind::Address, "file:///home/fan/site/a%20b.html", ""},
    {"relative_file_in_a_sub_folder", {"docs/page.html"}, Kind::Address, "file:///home/fan/site/docs/page.html", ""},
    {"dot_slash_file", {"./index.html"}, Kind::Address, "file:///home/fan/site/index.html", ""},
    // A file wins over the web address its name looks like.
    {"existing_file_named_like_a_host", {"www.example.com"}, Kind::Address, "file:///home/fan/site/www.example.com",
     ""},
    {"host_without_a_scheme_is_a_web_address", {"www.tallpine.example/x"}, Kind::Address,
     "http://www.tallpine.example/x", ""},
    {"host_and_port", {"localhost:8080/x"}, Kind::Address, "http://localhost:8080/x", ""},
    {"localhost_path", {"localhost/x"}, Kind::Address, "http://localhost/x", ""},
    {"two_arguments", {"http://a.example/", "http://b.example/"}, Kind::Malformed, "", "given 2"},
    {"empty_text", {""}, Kind::Malformed, "", "empty"},
    {"option", {"--new-window"}, Kind::Malformed, "", "\"--new-window\" is not an address"},
    {"short_option", {"-h"}, Kind::Malformed, "", "takes no options"},
    {"missing_relative_path", {"docs/missing.html"}, Kind::Malformed, "",
     "no file \"docs/missing.html\" in /home/fan/site"},
    {"missing_dot_slash_path", {"./missing.html"}, Kind::Malformed, "", "no file \"./missing.html\""},
    {"missing_parent_path", {"../missing.html"}, Kind::Malformed, "", "no file \"../missing.html\""},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StartRequests : public ::testing::TestWithParam<Case> {};

TEST_P(StartRequests, MeanWhatTheArgumentSays) {
    const Case& c = GetParam();
    const StartRequest r =
        startRequest(c.arguments, "/home/fan/site", [](const std::string& path) { return kExisting.count(path) > 0; });
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.address, c.address);
    if (c.kind == Kind::Malformed) {
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
        // Every message says what happens instead.
        EXPECT_NE(r.problem.find("opens the home page instead"), std::string::npos) << r.problem;
    } else {
        EXPECT_EQ(r.problem, "");
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, StartRequests, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The current folder may be given with or without its trailing slash.
TEST(StartRequest, CurrentFolderWithATrailingSlash) {
    const StartRequest r =
        startRequest({"index.html"}, "/home/fan/site/", [](const std::string& path) { return kExisting.count(path); });
    EXPECT_EQ(r.address, "file:///home/fan/site/index.html");
}

}  // namespace
}  // namespace tallpine
