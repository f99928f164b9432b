// Addresses as the web view hands them to the engine: text with a scheme
// unchanged, absolute paths as file:// addresses, everything else as a web
// address. The file:// rows are what GLib's g_filename_to_uri gives for the
// same paths (tests/platform/file_address_test.cpp holds the two side by
// side for every byte).
#include "platform/core/address_completion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tallpine {
namespace {

struct AddressCase {
    const char* name;
    std::string typed;
    std::string expected;
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

const AddressCase kCases[] = {
    {"EmptyTextIsABlankPage", "", "about:blank"},
    // A scheme: unchanged.
    {"AboutBlank", "about:blank", "about:blank"},
    {"FileAddressWithABlank", "file:///tmp/a b.html", "file:///tmp/a b.html"},
    {"Http", "http://x", "http://x"},
    {"SchemeInCapitals", "HTTPS://X.EXAMPLE/", "HTTPS://X.EXAMPLE/"},
    {"Mailto", "mailto:a@b", "mailto:a@b"},
    {"Javascript", "javascript:alert(1)", "javascript:alert(1)"},
    {"SchemeWithPlusMinusDot", "view-source+x.y:z", "view-source+x.y:z"},
    {"ColonAtTheEnd", "host:", "host:"},
    // No drive letters on this system: "C" is a one-letter scheme.
    {"DriveLetterPath", "C:\\x", "C:\\x"},
    // An absolute path: the local file.
    {"AbsolutePathWithABlank", "/tmp/a b.html", "file:///tmp/a%20b.html"},
    {"NonAsciiHashAndQuestionMark", "/tmp/\xc3\xa9t\xc3\xa9 #1?.html", "file:///tmp/%C3%A9t%C3%A9%20%231%3F.html"},
    {"PercentSignIsWrittenAsItself", "/tmp/100%.html", "file:///tmp/100%25.html"},
    {"MarksLeftAlone", "/srv/a&b=c,d@e+f~g!h$(i)'j*:k_l-m.html", "file:///srv/a&b=c,d@e+f~g!h$(i)'j*:k_l-m.html"},
    {"MarksEscaped", "/a\"b;c<d>e[f]g\\h^i`j{k|l}m", "file:///a%22b%3Bc%3Cd%3Ee%5Bf%5Dg%5Ch%5Ei%60j%7Bk%7Cl%7Dm"},
    {"ControlCharacterAndDelete", "/a\tb\x7f", "file:///a%09b%7F"},
    // GLib's function would stop at a NUL byte and open another file.
    {"NulByteIsEscapedNotAnEnd", std::string("/a\0b", 4), "file:///a%00b"},
    {"Root", "/", "file:///"},
    {"DoubleSlash", "//server/share", "file:////server/share"},
    // Anything else: a web address.
    {"LocalhostWithPort", "localhost:8080/x", "http://localhost:8080/x"},
    {"HostAndPortOnly", "127.0.0.1:8080", "http://127.0.0.1:8080"},
    {"BareHost", "www.example.com", "http://www.example.com"},
    {"OneWord", "nba", "http://nba"},
    {"RelativePath", "tmp/a.html", "http://tmp/a.html"},
    {"SchemeStartingWithADigit", "1abc:foo", "http://1abc:foo"},
    {"SchemeWithABlank", "a b:c", "http://a b:c"},
};

class CompleteAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(CompleteAddress, GivesTheEngineALoadableAddress) {
    EXPECT_EQ(completeAddress(GetParam().typed), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Addresses, CompleteAddress, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine
