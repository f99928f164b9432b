// The languages spelling is checked in, from the locale variables: which
// variable wins, what is cut from a locale name, and when the fallback
// stands alone.
#include "platform/core/spell_languages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tallpine {
namespace {

struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::vector<std::string> expected;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

const LocaleCase kCases[] = {
    // One variable set: its language and territory.
    {"lang_with_codeset", "", "", "de_DE.UTF-8", {"de_DE"}},
    {"lang_plain", "", "", "fr_CA", {"fr_CA"}},
    {"lang_without_territory", "", "", "pt", {"pt"}},
    {"modifier_dropped", "", "", "sr_RS@latin", {"sr_RS"}},
    {"codeset_and_modifier_dropped", "", "", "ca_ES.UTF-8@valencia", {"ca_ES"}},
    {"numeric_territory", "", "", "es_419.UTF-8", {"es_419"}},
    {"three_letter_language", "", "", "ast_ES.UTF-8", {"ast_ES"}},
    {"english_is_not_doubled", "", "", "en_US.UTF-8", {"en_US"}},
    // Which variable decides: LC_ALL, then LC_MESSAGES, then LANG.
    {"lc_all_wins", "nl_NL.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", {"nl_NL"}},
    {"lc_messages_before_lang", "", "it_IT.UTF-8", "de_DE.UTF-8", {"it_IT"}},
    {"empty_lc_all_is_unset", "", "", "sv_SE.UTF-8", {"sv_SE"}},
    // The C locale names no language: the fallback.
    {"nothing_set", "", "", "", {"en_US"}},
    {"c_locale", "", "", "C", {"en_US"}},
    {"c_utf8", "C.UTF-8", "", "de_DE.UTF-8", {"en_US"}},
    {"posix", "", "POSIX", "", {"en_US"}},
    // Values that are no locale name: the fallback, never the text.
    {"path", "", "", "../../etc/passwd", {"en_US"}},
    {"only_codeset", "", "", ".UTF-8", {"en_US"}},
    {"one_letter", "", "", "d_DE", {"en_US"}},
    {"long_language", "", "", "german_DE", {"en_US"}},
    {"long_territory", "", "", "de_GERM", {"en_US"}},
    {"blank_inside", "", "", "de DE", {"en_US"}},
    {"empty_territory", "", "", "de_", {"en_US"}},
};

class SpellLanguages : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SpellLanguages, ComeFromTheLocale) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(spellCheckingLanguages(c.lcAll, c.lcMessages, c.lang), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, SpellLanguages, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine
