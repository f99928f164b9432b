// Odd text everywhere the user or the settings file can put text: typed into
// the address bar, the search box and the input boxes, and stored under every
// key of the catalogue where a number, an engine key or an address belongs.
// Each row runs through the real main window over fakes; nothing may crash,
// and each place does what it always does with the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/search/engines.h"
#include "settings/keys.h"
#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

struct OddText {
    const char* name;
    std::string text;
};
void PrintTo(const OddText& c, std::ostream* os) { *os << c.name; }

std::string repeated(std::string_view piece, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += piece;
    return out;
}

std::string allControlCharacters() {
    std::string out = "a";
    for (char c = 1; c < 0x20; ++c) out += c;
    return out + "\x7f" + "b";
}

const OddText kOddTexts[] = {
    {"OneMegabyteAddress", "http://www.tallpine.example/" + std::string(1u << 20, 'a')},
    {"OneMegabyteOfMultibyteLetters", repeated("\xc3\xa9\xe2\x9c\x93", 1u << 20)},
    {"ControlCharacters", allControlCharacters()},
    {"RightToLeftText", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"},
    {"RightToLeftOverride", "http://\xe2\x80\xaegpj.exe/evil"},
    {"ZeroWidthAndCombiningMarks", "Cavel\xe2\x80\x8biers e\xcc\x81\xcc\x81\xcc\x81 \xef\xbb\xbf"},
    {"AstralAndEmoji", "\xf0\x9f\x8f\x80 \xf0\x9d\x95\xab \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9"},
    {"NumberWhereTextBelongs", "4294967296"},
    {"NegativeNumber", "-1"},
    {"MarkupAndScript", "<script>alert(1)</script>&amp;\"'"},
    {"KeyFileSyntax", "[Home]\nEngine=yahoo\n#x"},
    {"OnlyBlanks", "   \t  "},
    {"PercentEscapes", "%00%ZZ%%25"},
    {"EnginePhraseLookalike", "google "},
};

// ---- Typed by the user ----

class TypedText : public BrowserFixture, public ::testing::WithParamInterface<OddText> {
protected:
    void SetUp() override {
        settings.set("Home", "Address", "http://home.example.test/");
        show();
        web.clear();
        settings.writes.clear();
    }
};

TEST_P(TypedText, AddressBarSurfsToItAsTypedAndRemembersIt) {
    frmBrowser& w = *window;
    w.Combo1.get_entry()->set_text(GetParam().text);
    const std::string shown = w.Combo1.get_entry()->get_text();
    w.Command2_Click();
    pumpEvents();
    ASSERT_EQ(web.navigations.size(), 1u);
    EXPECT_EQ(web.navigations[0], shown);
    EXPECT_EQ(settings.get("MRURL", "0"), shown);
    EXPECT_EQ(settings.get("cbocount", "count"), "0");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_P(TypedText, SearchBoxSendsItEncodedToTheEngine) {
    frmBrowser& w = *window;
    settings.set("Home", "Engine", "yahoo");
    w.Text1.set_text(GetParam().text);
    const std::string shown = w.Text1.get_text();
    w.Command1_Click();
    pumpEvents();
    ASSERT_EQ(web.navigations.size(), 1u);
    EXPECT_EQ(web.navigations[0], queryAddress(kEngines, "yahoo", shown).value());
    EXPECT_TRUE(settings.writes.empty());
}

TEST_P(TypedText, FavouriteInputBoxStoresItAndTheSlotOpensIt) {
    frmBrowser& w = *window;
    dialogs.answers.push_back(GetParam().text);
    w.mnu_Click(7);
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(settings.get("Home", "Address7"), GetParam().text);
    w.mnuf_Click(7);
    ASSERT_FALSE(web.navigations.empty());
    EXPECT_EQ(web.navigations.back(), GetParam().text);
}

TEST_P(TypedText, HomePageInputBoxStoresItAndTheHomeTabOpensIt) {
    frmBrowser& w = *window;
    dialogs.answers.push_back(GetParam().text);
    w.mnusetmypage_Click();
    EXPECT_EQ(settings.get("Home", "Address"), GetParam().text);
    w.TabStrip1_Click();  // the Home Page tab is the selected one
    ASSERT_FALSE(web.navigations.empty());
    EXPECT_EQ(web.navigations.back(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(, TypedText, ::testing::ValuesIn(kOddTexts),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Stored where something else belongs ----

// Every key of the catalogue.
std::vector<keys::Key> everyKey() {
    std::vector<keys::Key> all{keys::kEngine,
                               keys::kAddress,
                               keys::kAddressbarfontcolor,
                               keys::kAddressbarbackgroundcolor,
                               keys::kSearchboxfontcolor,
                               keys::kSearchboxbackgroundcolor,
                               keys::kRecentAddress,
                               keys::kRecentCount};
    all.insert(all.end(), keys::kFavoriteSlots.begin(), keys::kFavoriteSlots.end());
    return all;
}

class StoredText : public BrowserFixture, public ::testing::WithParamInterface<OddText> {};

// The same odd text under every key at once: a number where an engine key
// belongs, text where a colour belongs, and so on.
TEST_P(StoredText, UnderEveryKeyTheWindowStartsAndEachPlaceUsesItAsDesigned) {
    const std::string& odd = GetParam().text;
    for (const keys::Key& k : everyKey()) settings.set(std::string(k.section), std::string(k.key), odd);
    frmBrowser& w = show();
    pumpEvents();

    // The first tab opens the stored home page as it is.
    ASSERT_FALSE(web.navigations.empty());
    EXPECT_EQ(web.navigations.front(), odd);
    // The address list holds the stored address, and only it.
    std::vector<std::string> list;
    for (const auto& row : w.Combo1.get_model()->children()) {
        Glib::ustring text;
        row.get_value(0, text);
        list.push_back(text);
    }
    EXPECT_EQ(list, std::vector<std::string>{odd});
    // No engine item is ticked for a key that names none.
    for (const EngineItem& item : kEngineMenu)
        if (!item.key.empty()) {
            EXPECT_EQ(w.isChecked(item.name), item.key == odd) << item.name;
        }

    // Search uses the stored key: a key that names no engine does nothing.
    web.clear();
    w.Text1.set_text("dunk");
    w.Command1_Click();
    const auto expected = queryAddress(kEngines, odd, "dunk");
    if (expected) {
        ASSERT_EQ(web.navigations.size(), 1u);
        EXPECT_EQ(web.navigations[0], *expected);
    } else {
        EXPECT_TRUE(web.navigations.empty());
    }

    // A favourite slot opens its stored text as it is (an empty one takes
    // the page shown instead).
    web.clear();
    settings.writes.clear();
    w.mnuf_Click(10);
    if (!odd.empty()) {
        ASSERT_EQ(web.navigations.size(), 1u);
        EXPECT_EQ(web.navigations[0], odd);
        EXPECT_TRUE(settings.writes.empty());
    }
    // Nothing stored was changed by the start or by these actions.
    for (const keys::Key& k : everyKey())
        EXPECT_EQ(settings.get(std::string(k.section), std::string(k.key)), odd) << k.key;
    EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(, StoredText, ::testing::ValuesIn(kOddTexts),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine::testing
