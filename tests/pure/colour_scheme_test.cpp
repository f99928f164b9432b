// Colour numbers, the stored texts the restore step accepts, and the window's
// common dialog as a set of properties over scripted dialogs.
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

#include "browser/appearance/colour_scheme.h"
#include "browser/commands/file_commands.h"
#include "browser/shell/common_dialog.h"
#include "tests/support/fake_common_dialogs.h"

namespace tallpine {
namespace {

// Shared name generator for the parameterised suites below. The row's name becomes the test's
// name, so names in a table must be distinct and usable as identifiers.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// ---- Colour numbers and their red, green and blue bytes ----

struct NumberCase {
    const char* name;
    // The packed colour holds red in its low byte, green in the middle byte and blue in the third,
    // as the rows show. css writes the bytes back in red, green, blue order.
    ColourValue number;
    RgbColour rgb;
    const char* css;
};
// Lets gtest print only the row's name when a row fails, instead of dumping its raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

// For example, Mixed is 0x123456: low byte 0x56 is red, 0x34 green and 0x12 blue, so toRgb gives
// {0x56, 0x34, 0x12} and css gives "#563412".
constexpr NumberCase kNumbers[] = {
    {"Black", 0, {0, 0, 0}, "#000000"},
    {"PureRedIsTheLowByte", 255, {255, 0, 0}, "#ff0000"},
    {"PureGreenIsTheMiddleByte", 0x00FF00, {0, 255, 0}, "#00ff00"},
    {"PureBlueIsTheHighByte", 0xFF0000, {0, 0, 255}, "#0000ff"},
    {"White", 0xFFFFFF, {255, 255, 255}, "#ffffff"},
    {"Mixed", 0x123456, {0x56, 0x34, 0x12}, "#563412"},
};

class ColourNumbers : public ::testing::TestWithParam<NumberCase> {};

// Each row is checked both ways, so toRgb and fromRgb must be exact inverses on every row.
TEST_P(ColourNumbers, SplitIntoBytesAndJoinBack) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(toRgb(c.number), c.rgb);
    EXPECT_EQ(fromRgb(c.rgb), c.number);
    EXPECT_EQ(cssColour(c.number), c.css);
}

INSTANTIATE_TEST_SUITE_P(Table, ColourNumbers, ::testing::ValuesIn(kNumbers), caseName<NumberCase>);

// ---- The text-to-integer conversion of a stored colour ----

struct ParseCase {
    const char* name;
    const char* text;
    std::optional<ColourValue> expected;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// Accepted texts are decimal, optionally with blanks around them, a plus sign or leading zeros,
// and must lie in 0 to 16777215 (0xFFFFFF). Anything else fails, including a digit string too long
// for any integer, which must not wrap into range.
const ParseCase kParses[] = {
    {"Decimal", "255", 255},
    {"Zero", "0", 0},
    {"LargestColour", "16777215", 0xFFFFFF},
    {"BlanksAround", "  4210752 ", 4210752},
    {"PlusSign", "+7", 7},
    {"LeadingZeros", "00255", 255},
    {"EmptyFails", "", std::nullopt},
    {"OnlyBlanksFails", "   ", std::nullopt},
    {"WordFails", "red", std::nullopt},
    {"TrailingTextFails", "12abc", std::nullopt},
    {"FractionFails", "1.5", std::nullopt},
    {"NegativeIsNoColour", "-1", std::nullopt},
    {"AboveWhiteIsNoColour", "16777216", std::nullopt},
    {"TooLongForAnyIntegerFails", "99999999999999999999999", std::nullopt},
};

class ColourText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ColourText, ConvertsOrFails) {
    EXPECT_EQ(parseColourNumber(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ColourText, ::testing::ValuesIn(kParses), caseName<ParseCase>);

// ---- What the restore step makes of a stored text ----

struct RestoreCase {
    const char* name;
    ColourCommand command;
    const char* stored;
    std::optional<ColourValue> expected;  // nothing: stays as designed
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

using enum ColourCommand;

// A stored "0" means different things per property. It gives black for a text colour but keeps the
// designed background. Only the exact text "0" gets this treatment for a background: "00" still
// parses to 0 and is applied.
const RestoreCase kRestores[] = {
    {"TextColourZeroIsBlack", mnuchangefontcoloraddressbar, "0", 0},
    {"SearchTextColourZeroIsBlack", mnuchangefontcolorsearchbox, "0", 0},
    {"BackgroundZeroStaysDesigned", mnuchangebackgroundcoloraddressbar, "0", std::nullopt},
    {"SearchBackgroundZeroStaysDesigned", mnuchangebackgroundcolorsearchbox, "0", std::nullopt},
    {"BackgroundOnlyExactZeroStaysDesigned", mnuchangebackgroundcolorsearchbox, "00", 0},
    {"EmptyTextColourStaysDesigned", mnuchangefontcolorsearchbox, "", std::nullopt},
    {"NonNumericBackgroundStaysDesigned", mnuchangebackgroundcoloraddressbar, "yellow", std::nullopt},
    {"StoredTextColourApplies", mnuchangefontcoloraddressbar, "255", 255},
    {"StoredBackgroundApplies", mnuchangebackgroundcolorsearchbox, "65280", 65280},
};

class RestoreRule : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreRule, GivesTheColourOrKeepsTheDesign) {
    const RestoreCase& c = GetParam();
    // colourSetting picks the command's table entry, and restoredColour decides from that entry
    // and the stored text alone.
    EXPECT_EQ(restoredColour(colourSetting(c.command), c.stored), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RestoreRule, ::testing::ValuesIn(kRestores), caseName<RestoreCase>);

// restoreDefault is the text used when nothing is stored. Text colours get an empty text, which
// restores nothing and keeps the design. Backgrounds get the dialog's current colour in decimal,
// so 255 reads back as "255".
TEST(ColourSettings, TextColoursReadWithNothingAndBackgroundsWithTheDialogColour) {
    EXPECT_EQ(restoreDefault(colourSetting(mnuchangefontcoloraddressbar), 255), "");
    EXPECT_EQ(restoreDefault(colourSetting(mnuchangefontcolorsearchbox), 255), "");
    EXPECT_EQ(restoreDefault(colourSetting(mnuchangebackgroundcoloraddressbar), 255), "255");
    EXPECT_EQ(restoreDefault(colourSetting(mnuchangebackgroundcolorsearchbox), 0), "0");
}

TEST(ColourSettings, EachCommandHasItsOwnKeyControlAndPropertyInRestoreOrder) {
    // The four entries come in restore order: address bar text, address bar background, search box
    // text, search box background.
    ASSERT_EQ(kColourSettings.size(), 4u);
    const ColourCommand expectedCommands[] = {mnuchangefontcoloraddressbar, mnuchangebackgroundcoloraddressbar,
                                              mnuchangefontcolorsearchbox, mnuchangebackgroundcolorsearchbox};
    const std::string_view expectedKeys[] = {"Addressbarfontcolor", "Addressbarbackgroundcolor", "Searchboxfontcolor",
                                             "Searchboxbackgroundcolor"};
    for (std::size_t i = 0; i < kColourSettings.size(); ++i) {
        EXPECT_EQ(kColourSettings[i].command, expectedCommands[i]);
        // Comparing addresses checks that colourSetting returns a reference into kColourSettings
        // itself.
        EXPECT_EQ(&colourSetting(expectedCommands[i]), &kColourSettings[i]);
        EXPECT_EQ(kColourSettings[i].key.section, "Home");
        EXPECT_EQ(kColourSettings[i].key.key, expectedKeys[i]);
        // The first two entries drive Combo1 and the last two Text1; even positions set ForeColor
        // and odd ones BackColor.
        EXPECT_EQ(kColourSettings[i].control, i < 2 ? ColourControl::Combo1 : ColourControl::Text1);
        EXPECT_EQ(kColourSettings[i].property, i % 2 == 0 ? ColourProperty::ForeColor : ColourProperty::BackColor);
    }
}

// ---- The common dialog's filter ----

TEST(CommonDialogFilter, OpenFilterShowsItsDescriptionAndAppliesItsOwnPatterns) {
    const auto filters = parseFilter(kOpenFilter);
    ASSERT_EQ(filters.size(), 1u);
    // The description is kept character for character, trailing blank included, while the pattern
    // list comes only from the pattern part and is split at ';'.
    EXPECT_EQ(filters[0].description, "All Internet Files (*.hmt,*.html,*.asp,*.shtml,*.js,*.dhtml) ");
    EXPECT_EQ(filters[0].patterns,
              (std::vector<std::string>{"*.htm", "*.html", "*.asp", "*.shtml", "*.js", "*.dhtml"}));
}

// Filter text alternates a description and its patterns, separated by '|'. A description with no
// pattern part after it is dropped. So "Dangling" yields no entry, and a text without any '|'
// yields none at all.
TEST(CommonDialogFilter, SeveralEntriesAndBrokenOnes) {
    EXPECT_TRUE(parseFilter("").empty());
    EXPECT_TRUE(parseFilter("Text only, no patterns").empty());
    const auto filters = parseFilter("Pages|*.htm;*.html|Pictures|*.png|Dangling");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[1], (FileFilter{"Pictures", {"*.png"}}));
}

// ---- The common dialog as a set of lasting properties ----

class CommonDialogTest : public ::testing::Test {
protected:
    // The fake records each request the dialog makes and answers from the scripted queues, one
    // answer per Show call.
    testing::FakeCommonDialogs host;
    // Members are built in declaration order, so host exists before dialog takes its address and
    // outlives it.
    CommonDialog dialog{&host};
};

TEST_F(CommonDialogTest, ColourDialogOpensOnBlackUnlessAskedToOpenOnTheCurrentColour) {
    // 255 is pure red. The first request starts on black because Flags lacks cdlCCRGBInit; the
    // second has the flag and starts on Color split into bytes, {255, 0, 0}.
    dialog.Color = 255;
    // A nullopt answer acts as the user pressing Cancel.
    host.colourAnswers = {std::nullopt, std::nullopt};
    dialog.ShowColor();
    dialog.Flags = cdlCCRGBInit;
    dialog.ShowColor();
    ASSERT_EQ(host.colourRequests.size(), 2u);
    EXPECT_EQ(host.colourRequests[0], (RgbColour{0, 0, 0}));
    EXPECT_EQ(host.colourRequests[1], (RgbColour{255, 0, 0}));
}

TEST_F(CommonDialogTest, ChosenColourBecomesTheCurrentColour) {
    host.colourAnswers = {RgbColour{0x10, 0x20, 0x30}};
    dialog.ShowColor();
    // The chosen bytes {0x10, 0x20, 0x30} pack with red lowest, giving 0x302010.
    EXPECT_EQ(dialog.Color, 0x302010u);
}

// Cancel leaves Color untouched either way; DialogCancelled is thrown only once CancelError is
// set.
TEST_F(CommonDialogTest, CancelKeepsTheColourAndRaisesOnlyWithCancelError) {
    dialog.Color = 42;
    host.colourAnswers = {std::nullopt, std::nullopt};
    EXPECT_NO_THROW(dialog.ShowColor());
    dialog.CancelError = true;
    EXPECT_THROW(dialog.ShowColor(), DialogCancelled);
    EXPECT_EQ(dialog.Color, 42u);
}

TEST_F(CommonDialogTest, OpenPassesFilterAndNameAndKeepsTheChoice) {
    dialog.Filter = "Pages|*.htm";
    dialog.FileName = "/tmp/earlier.htm";
    // The first Open answers with a path and the second cancels. The third call, below, has no
    // scripted answer left.
    host.openAnswers = {std::string("/home/fan/page.htm"), std::nullopt};
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName, "/home/fan/page.htm");
    dialog.ShowOpen();  // Cancel without CancelError: the name stays
    EXPECT_EQ(dialog.FileName, "/home/fan/page.htm");
    ASSERT_EQ(host.openRequests.size(), 2u);
    // Each request carries FileName as it was before showing, and Filter already parsed into
    // FileFilter entries.
    EXPECT_EQ(host.openRequests[0].fileName, "/tmp/earlier.htm");
    EXPECT_EQ(host.openRequests[0].filters, (std::vector<FileFilter>{{"Pages", {"*.htm"}}}));
    dialog.CancelError = true;
    EXPECT_THROW(dialog.ShowOpen(), DialogCancelled);
}

TEST(CommonDialogWithoutHost, EveryDialogAnswersAsCancel) {
    // With no host, each Show call behaves like Cancel: properties are kept, and DialogCancelled
    // is thrown only when CancelError is set.
    CommonDialog dialog{nullptr};
    dialog.Color = 7;
    dialog.FileName = "/tmp/kept.htm";
    EXPECT_NO_THROW(dialog.ShowColor());
    EXPECT_NO_THROW(dialog.ShowOpen());
    EXPECT_EQ(dialog.Color, 7u);
    EXPECT_EQ(dialog.FileName, "/tmp/kept.htm");
    dialog.CancelError = true;
    EXPECT_THROW(dialog.ShowColor(), DialogCancelled);
}

}  // namespace
}  // namespace tallpine
