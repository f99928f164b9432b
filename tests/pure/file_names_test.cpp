// The one rule for file names made from a site's or a page's text: what each
// kind of dangerous name becomes, that safe names pass unchanged, and that a
// second pass changes nothing.
#include "platform/core/file_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tallpine {
namespace {

std::string repeat(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

struct NameCase {
    const char* name;
    std::string input;
    std::string expected;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const char* const kFallback = "fallback";

const NameCase kCases[] = {
    // Nothing usable left: the caller's fallback.
    {"empty", "", kFallback},
    {"dot", ".", kFallback},
    {"dot_dot", "..", kFallback},
    {"only_dots", "...", kFallback},
    {"only_blanks", "   ", kFallback},
    {"root", "/", kFallback},
    {"only_separators_and_dots", "/../", kFallback},
    // Never into another folder.
    {"separator_inside", "a/b", "a b"},
    {"parent_then_name", "../x", "x"},
    {"absolute_path", "/etc/passwd", "etc passwd"},
    {"climbs_twice", "../../etc/passwd", "etc passwd"},
    {"backslash", "a\\b", "a b"},
    {"trailing_separator", "folder/", "folder"},
    {"run_of_separators_is_one_blank", "a//\\b", "a b"},
    // Control characters, NUL included.
    {"control_characters", std::string("a\nb\tc\x01", 6), "a b c"},
    {"nul_byte", std::string("a\0b", 3), "a b"},
    {"delete_character", "a\x7f" "b", "a b"},
    // Characters other file systems refuse.
    // With the blanks beside them, one blank: never two where the title
    // had one.
    {"reserved_characters", "Q&A: who? \"me\" <you> |*|", "Q&A who me you"},
    {"colon_before_a_blank", "Q&A: News", "Q&A News"},
    {"blank_before_a_colon", "Q&A :News", "Q&A News"},
    {"blanks_on_both_sides", "Hawks  /  Celtics", "Hawks Celtics"},
    {"blank_between_two_runs", "a: :b", "a b"},
    {"title_with_dots_and_colon", "NBA.com: Official Site of the NBA", "NBA.com Official Site of the NBA"},
    // Hidden files and trailing dots.
    {"leading_dot_hidden", ".hidden", "hidden"},
    {"leading_dots_and_blanks", " . .profile", "profile"},
    {"trailing_blanks_and_dots", "Name. . ", "Name"},
    // Bytes that are not UTF-8 become the replacement character.
    {"stray_byte", "a\xff" "b", "a\xef\xbf\xbd" "b"},
    {"cut_off_character", "a\xc3", "a\xef\xbf\xbd"},
    {"overlong_slash", "a\xc0\xaf" "b", "a\xef\xbf\xbd\xef\xbf\xbd" "b"},
    {"surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    // At most 200 bytes, cut between whole characters.
    {"long_ascii", std::string(300, 'n'), std::string(200, 'n')},
    {"long_two_byte_letters", repeat("\xc3\xa9", 101), repeat("\xc3\xa9", 100)},
    // 66 three-byte letters are 198 bytes; the 67th would end at byte 201.
    {"long_three_byte_letters", repeat("\xe2\x82\xac", 70), repeat("\xe2\x82\xac", 66)},
    // 50 four-byte characters are exactly 200 bytes.
    {"long_four_byte_characters", repeat("\xf0\x9f\x8f\x80", 51), repeat("\xf0\x9f\x8f\x80", 50)},
    {"cut_lands_after_a_blank", std::string(199, 'n') + " more", std::string(199, 'n')},
    // ". more" is no extension (it holds a blank): a plain cut.
    {"cut_lands_after_a_dot", std::string(199, 'n') + ". more", std::string(199, 'n')},
    {"exactly_200_bytes_kept", std::string(200, 'n'), std::string(200, 'n')},
    // A long name loses bytes before its extension, not the extension.
    {"long_name_keeps_its_extension", std::string(300, 'n') + ".bin", std::string(196, 'n') + ".bin"},
    {"long_utf8_name_keeps_its_extension", repeat("\xc3\xa9", 101) + ".pdf", repeat("\xc3\xa9", 98) + ".pdf"},
    {"blanks_before_the_extension_go", std::string(190, 'n') + std::string(20, ' ') + ".bin",
     std::string(190, 'n') + ".bin"},
    {"trailing_blank_after_the_extension", std::string(300, 'n') + ".bin ", std::string(196, 'n') + ".bin"},
    {"sixteen_byte_extension_kept", std::string(300, 'n') + "." + std::string(15, 'x'),
     std::string(184, 'n') + "." + std::string(15, 'x')},
    {"longer_extension_is_not_one", std::string(300, 'n') + "." + std::string(16, 'x'), std::string(200, 'n')},
    // Ordinary names pass unchanged.
    {"plain", "Atlanta Hawks", "Atlanta Hawks"},
    {"with_extension", "match-stats.bin", "match-stats.bin"},
    {"dots_inside", "report.v2.tar.gz", "report.v2.tar.gz"},
    {"non_ascii", "Ba\xc3\xb1os \xe2\x82\xac 2024", "Ba\xc3\xb1os \xe2\x82\xac 2024"},
    {"double_blank_inside_kept", "a  b", "a  b"},
    {"punctuation_that_is_allowed", "a&b (1) [x] #2 'y' ~z", "a&b (1) [x] #2 'y' ~z"},
};

class SafeFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeFileName, GivesAHarmlessName) {
    EXPECT_EQ(safeFileName(GetParam().input, kFallback), GetParam().expected);
}

TEST_P(SafeFileName, ASecondPassChangesNothing) {
    const std::string once = safeFileName(GetParam().input, kFallback);
    EXPECT_EQ(safeFileName(once, "other"), once);
}

INSTANTIATE_TEST_SUITE_P(Names, SafeFileName, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Every byte value alone and between two letters: none of the characters the
// rule removes survives, and a result always fits and is never empty.
TEST(SafeFileNameBytes, NoUnsafeByteSurvives) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        for (const std::string& input : {std::string(1, c), "a" + std::string(1, c) + "b"}) {
            const std::string out = safeFileName(input, kFallback);
            ASSERT_FALSE(out.empty()) << b;
            ASSERT_LE(out.size(), kMaxFileNameBytes) << b;
            for (unsigned char o : out) {
                ASSERT_FALSE(o < 0x20 || o == 0x7f) << "byte " << b;
                ASSERT_EQ(std::string_view("/\\:*?\"<>|").find(static_cast<char>(o)), std::string_view::npos)
                    << "byte " << b;
            }
            ASSERT_NE(out.front(), '.') << b;
        }
    }
}

// The save dialog's name for the kind of file picked. It once cut the name
// at its last dot, so "ESPN.com - NBA" was proposed as "ESPN.mht".
struct ExtensionCase {
    const char* name;
    const char* input;
    const char* extension;
    const char* expected;
};
void PrintTo(const ExtensionCase& c, std::ostream* os) { *os << c.name; }

constexpr std::string_view kPageKinds[] = {".mht", ".mhtml", ".htm", ".html"};

class WithExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(WithExtension, KeepsTheWholeNameAndSwapsOnlyAKnownExtension) {
    EXPECT_EQ(withExtension(GetParam().input, GetParam().extension, kPageKinds), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WithExtension,
    ::testing::ValuesIn(std::vector<ExtensionCase>{
        // name, input, extension, expected
        {"dot_in_a_title", "ESPN.com - NBA", ".mht", "ESPN.com - NBA.mht"},
        {"dots_and_colon_made_safe", "NBA.com Official Site of the NBA", ".mht",
         "NBA.com Official Site of the NBA.mht"},
        {"title_ending_in_a_host", "Scores at www.nba.com", ".mht", "Scores at www.nba.com.mht"},
        {"plain_title", "Box score", ".html", "Box score.html"},
        {"complete_to_html", "Box score.mht", ".html", "Box score.html"},
        {"html_to_complete", "ESPN.com - NBA.html", ".mht", "ESPN.com - NBA.mht"},
        {"htm_and_mhtml_count", "a.b.htm", ".mht", "a.b.mht"},
        {"mhtml_to_html", "Game.mhtml", ".html", "Game.html"},
        {"any_case", "Game.HTML", ".mht", "Game.mht"},
        {"same_kind_again", "Game.mht", ".mht", "Game.mht"},
        {"other_extension_kept", "stats.pdf", ".mht", "stats.pdf.mht"},
        {"only_an_extension", ".html", ".mht", ".html.mht"},
        {"empty", "", ".mht", ".mht"},
    }),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine
