// The four colour commands and the restore at load, read back through the
// style of the address bar's entry and of the search box.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <optional>

#include "browser/appearance/colour_scheme.h"
#include "platform/widgets/gdk_colour.h"
#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Combo1 maps to its entry widget, because the style read back is the entry's and not the combo's;
// every other control maps to the search box.
Gtk::Widget& widgetOf(frmBrowser& w, ColourControl control) {
    if (control == ColourControl::Combo1) return *w.Combo1.get_entry();
    return w.Text1;
}

// The colour the widget's style gives the property now.
ColourValue styleColour(Gtk::Widget& widget, ColourProperty property) {
    // Foreground and background are read differently: the foreground through get_color for the
    // widget's current state, the background through the raw "background-color" style property.
    auto context = widget.get_style_context();
    if (property == ColourProperty::ForeColor) return fromRgb(fromGdkRgba(context->get_color(context->get_state())));
    GdkRGBA* background = nullptr;
    // gtk_style_context_get hands back a newly allocated GdkRGBA that the caller owns.
    gtk_style_context_get(context->gobj(), static_cast<GtkStateFlags>(context->get_state()), "background-color", &background, nullptr);
    // Wrapping with take_copy true gives the Gdk::RGBA its own copy, so the original can be freed
    // on the next line.
    const ColourValue colour = fromRgb(fromGdkRgba(Glib::wrap(background, true)));
    gdk_rgba_free(background);
    return colour;
}

ColourValue styleColour(frmBrowser& w, const ColourSetting& row) {
    return styleColour(widgetOf(w, row.control), row.property);
}

// ---- Colour numbers to GTK colours and back ----

struct GdkCase {
    // Number packs red in the low byte, then green, then blue, so Red is 255 and Blue is 0xFF0000;
    // Mixed 0x336699 gives red 0x99/255, green 0x66/255 and blue 0x33/255.
    const char* name;
    ColourValue number;
    double red, green, blue;
};
void PrintTo(const GdkCase& c, std::ostream* os) { *os << c.name; }

constexpr GdkCase kGdkColours[] = {
    {"Black", 0, 0, 0, 0},
    {"Red", 255, 1, 0, 0},
    {"Green", 0x00FF00, 0, 1, 0},
    {"Blue", 0xFF0000, 0, 0, 1},
    {"White", 0xFFFFFF, 1, 1, 1},
    {"Navy", 0x800000, 0, 0, 128 / 255.0},
    {"Mixed", 0x336699, 0x99 / 255.0, 0x66 / 255.0, 0x33 / 255.0},
};

class GdkColours : public ::testing::TestWithParam<GdkCase> {};

TEST_P(GdkColours, NumberToGtkColourAndBack) {
    const GdkCase& c = GetParam();
    const Gdk::RGBA rgba = toGdkRgba(toRgb(c.number));
    EXPECT_DOUBLE_EQ(rgba.get_red(), c.red);
    EXPECT_DOUBLE_EQ(rgba.get_green(), c.green);
    EXPECT_DOUBLE_EQ(rgba.get_blue(), c.blue);
    // The conversion always yields a fully opaque colour.
    EXPECT_DOUBLE_EQ(rgba.get_alpha(), 1.0);
    // The round trip back to the packed number must be exact for every row.
    EXPECT_EQ(fromRgb(fromGdkRgba(rgba)), c.number);
}

INSTANTIATE_TEST_SUITE_P(Table, GdkColours, ::testing::ValuesIn(kGdkColours), caseName<GdkCase>);

// Each fraction is scaled by 255 and rounded to the nearest byte: 0.5 gives 127.5, which becomes
// 128; 0.999 gives about 254.7, which becomes 255; 0.001 gives about 0.26, which becomes 0.
TEST(GdkColoursRounding, ColourChooserFractionsRoundToTheNearestByte) {
    Gdk::RGBA rgba;
    rgba.set_rgba(0.5, 0.999, 0.001);
    EXPECT_EQ(fromGdkRgba(rgba), (RgbColour{128, 255, 0}));
}

// ---- Restore at load ----

// Stored texts for the four keys in restore order (nothing: not stored) and
// what each property shows after the load (nothing: as designed).
struct RestoreCase {
    const char* name;
    // Index i matches kColourSettings[i]: address bar font, address bar background, search box
    // font, search box background. The ZeroIs row shows that a stored 0 restores black text but
    // leaves either background as designed.
    std::array<std::optional<std::string>, 4> stored;
    std::array<std::optional<ColourValue>, 4> shown;
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

const RestoreCase kRestores[] = {
    {"NothingStoredKeepsTheDesign", {}, {}},
    {"AllFourComeBack", {"255", "65280", "16711680", "8421504"}, {255, 65280, 16711680, 8421504}},
    {"ZeroIsBlackTextButKeepsTheDesignedBackground", {"0", "0", "0", "0"}, {0, std::nullopt, 0, std::nullopt}},
    {"BadValueSkipsOnlyItsOwnStep",
     {"red", "255", "", "1.5"},
     {std::nullopt, 255, std::nullopt, std::nullopt}},
    {"LaterStepsRunAfterAFailure", {std::nullopt, "not a colour", "4210752", "128"}, {std::nullopt, std::nullopt, 4210752, 128}},
};

class RestoreAtLoad : public BrowserFixture, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreAtLoad, EachPropertyStandsOnItsOwn) {
    const RestoreCase& c = GetParam();
    // create() builds the window without running the load step, so the designed colours can be
    // read before any stored value is applied.
    frmBrowser& w = create();
    std::array<ColourValue, 4> designed{};
    for (std::size_t i = 0; i < 4; ++i) {
        designed[i] = styleColour(w, kColourSettings[i]);
        // Only keys with a stored text are written; an empty optional means the key is absent from
        // the settings.
        if (c.stored[i]) settings.set("Home", std::string(kColourSettings[i].key.key), *c.stored[i]);
    }
    load();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kColourSettings[i].key.key);
        EXPECT_EQ(styleColour(w, kColourSettings[i]), c.shown[i].value_or(designed[i]));
    }
    // Restoring only reads settings and never writes back or shows a message.
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RestoreAtLoad, ::testing::ValuesIn(kRestores), caseName<RestoreCase>);

// ---- The four commands ----

struct CommandCase {
    const char* name;
    void (frmBrowser::*click)();
    ColourCommand command;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

const CommandCase kCommands[] = {
    {"AddressBarFont", &frmBrowser::mnuchangefontcoloraddressbar_Click,
     ColourCommand::mnuchangefontcoloraddressbar},
    {"AddressBarBackground", &frmBrowser::mnuchangebackgroundcoloraddressbar_Click,
     ColourCommand::mnuchangebackgroundcoloraddressbar},
    {"SearchBoxFont", &frmBrowser::mnuchangefontcolorsearchbox_Click, ColourCommand::mnuchangefontcolorsearchbox},
    {"SearchBoxBackground", &frmBrowser::mnuchangebackgroundcolorsearchbox_Click,
     ColourCommand::mnuchangebackgroundcolorsearchbox},
};

class ColourCommand : public BrowserFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ColourCommand, AppliesAtOnceAndStoresTheDecimalNumber) {
    const CommandCase& c = GetParam();
    frmBrowser& w = load();
    std::array<ColourValue, 4> before{};
    for (std::size_t i = 0; i < 4; ++i) before[i] = styleColour(w, kColourSettings[i]);

    // The dialog answers red 0x12, green 0x34, blue 0x56, which packs to 0x563412 and is stored as
    // the decimal text "5649426".
    commonDialogs.colourAnswers = {RgbColour{0x12, 0x34, 0x56}};
    (w.*c.click)();

    const ColourSetting& row = colourSetting(c.command);
    EXPECT_EQ(styleColour(w, row), 0x563412u);
    EXPECT_EQ(settings.get("Home", std::string(row.key.key)), std::to_string(0x563412));
    // Exactly one write is expected, the one for the chosen key.
    ASSERT_EQ(settings.writes.size(), 1u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Rows are matched by address, so the check skips only the row that the command changed.
        if (&kColourSettings[i] == &row) continue;
        EXPECT_EQ(styleColour(w, kColourSettings[i]), before[i]) << kColourSettings[i].key.key;
    }
    // The command leaves the dialog reporting Cancel and opening on its colour.
    EXPECT_TRUE(w.CommonDialog1.CancelError);
    EXPECT_EQ(w.CommonDialog1.Flags, 1);
    EXPECT_EQ(w.CommonDialog1.Color, 0x563412u);
}

TEST_P(ColourCommand, CancelChangesNothing) {
    const CommandCase& c = GetParam();
    const ColourSetting& row = colourSetting(c.command);
    // A stored 255 gives the property a known colour other than the design before the cancel.
    settings.set("Home", std::string(row.key.key), "255");
    frmBrowser& w = load();
    const ColourValue shown = styleColour(w, row);
    // Clearing the writes here means any later write can only come from the cancelled command.
    settings.writes.clear();

    // An empty answer stands for the user pressing Cancel.
    commonDialogs.colourAnswers = {std::nullopt};
    (w.*c.click)();

    // The dialog is still opened once even though nothing is applied.
    EXPECT_EQ(commonDialogs.colourRequests.size(), 1u);
    EXPECT_EQ(styleColour(w, row), shown);
    EXPECT_EQ(settings.get("Home", std::string(row.key.key)), "255");
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ColourCommand, ::testing::ValuesIn(kCommands), caseName<CommandCase>);

using ColourDialogShared = BrowserFixture;

// Three answers are queued: red for the first command, then two cancels. The first dialog opens on
// black; each later one opens on red, across different commands and despite the cancels.
TEST_F(ColourDialogShared, OpensOnBlackFirstThenOnTheColourLastChosenByAnyCommand) {
    frmBrowser& w = load();
    const RgbColour red{255, 0, 0};
    commonDialogs.colourAnswers = {red, std::nullopt, std::nullopt};
    w.mnuchangefontcolorsearchbox_Click();
    w.mnuchangebackgroundcoloraddressbar_Click();  // cancelled
    w.mnuchangefontcoloraddressbar_Click();        // cancelled
    ASSERT_EQ(commonDialogs.colourRequests.size(), 3u);
    EXPECT_EQ(commonDialogs.colourRequests[0], (RgbColour{0, 0, 0}));
    EXPECT_EQ(commonDialogs.colourRequests[1], red);
    EXPECT_EQ(commonDialogs.colourRequests[2], red);
}

TEST_F(ColourDialogShared, BlackBackgroundIsAppliedAndStoredButTheNextStartKeepsTheDesign) {
    frmBrowser& w = create();
    // The designed background is read before load so it can be compared after the restart.
    const ColourValue designed = styleColour(w, kColourSettings[1]);
    load();
    commonDialogs.colourAnswers = {RgbColour{0, 0, 0}};
    w.mnuchangebackgroundcoloraddressbar_Click();
    // Black is applied at once, and its stored text is "0".
    EXPECT_EQ(styleColour(w, kColourSettings[1]), 0u);
    EXPECT_EQ(settings.get("Home", "Addressbarbackgroundcolor"), "0");

    // Destroying the window keeps the fixture's settings, so load() builds a fresh window over the
    // same stored values, and the stored 0 for the background restores the design.
    window.reset();  // the next start, with the same settings
    frmBrowser& next = load();
    EXPECT_EQ(styleColour(next, kColourSettings[1]), designed);
}

}  // namespace
}  // namespace tallpine::testing
