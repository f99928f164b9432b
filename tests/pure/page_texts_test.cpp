#include "browser/navigation/page_texts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tallpine {
namespace {

struct CaptionCase {
    const char* name;
    std::string title;
    std::string caption;
};
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }


const CaptionCase kCaptionCases[] = {
    {"PlainTitle", "NBA.com", "Tallpine - NBA.com"},
    {"EmptyTitleGivesBarePrefix", "", "Tallpine - "},
    {"BlanksAreKept", "  spaced out  ", "Tallpine -   spaced out  "},
    {"NonAsciiTitle", "Caf\xC3\xA9 Hoops", "Tallpine - Caf\xC3\xA9 Hoops"},
    {"LongTitleIsNotCut", std::string(5000, 'x'), "Tallpine - " + std::string(5000, 'x')},
};

class PageCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(PageCaption, IsThePrefixAndTheTitleUnchanged) {
    EXPECT_EQ(pageCaption(GetParam().title), GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(Titles, PageCaption, ::testing::ValuesIn(kCaptionCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct PhraseCase {
    const char* name;
    const char* text;
    bool isEasterEgg;
};
void PrintTo(const PhraseCase& c, std::ostream* os) { *os << c.name; }


const PhraseCase kPhraseCases[] = {
    {"ExactPhrase", "Vtxawh pq qip stia", true},
    {"AllLowerCase", "vtxawh pq qip stia", false},
    {"AllUpperCase", "VTXAWH PQ QIP STIA", false},
    {"OneLetterChanged", "Vtxawh pq qip stiA", false},
    {"TrailingBlank", "Vtxawh pq qip stia ", false},
    {"LeadingBlank", " Vtxawh pq qip stia", false},
    {"PhraseAsPrefix", "Vtxawh pq qip stiax", false},
    {"PartOfPhrase", "Vtxawh pq qip", false},
    {"Empty", "", false},
    {"Address", "http://www.nba.com/", false},
};

class EasterEggPhrase : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(EasterEggPhrase, MatchesOnlyCharacterForCharacter) {
    EXPECT_EQ(isEasterEggPhrase(GetParam().text), GetParam().isEasterEgg);
}

INSTANTIATE_TEST_SUITE_P(Texts, EasterEggPhrase, ::testing::ValuesIn(kPhraseCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine
