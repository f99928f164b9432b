// The address bar and the search box as text boxes: the keys they keep for
// themselves, what taking the focus does to their text, the selection's
// highlight after a colour choice, and their designed black on white under
// any desktop theme.
#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/browser_fixture.h"
#include "tests/support/synthetic_keys.h"

namespace tallpine::testing {
namespace {

using TextBoxes = BrowserFixture;

// ---- Keys ----

// With the list closed, Home and End move the caret in the text being
// typed; they used to choose the first or last remembered address and surf
// to it, storing it.
TEST_F(TextBoxes, HomeAndEndInTheAddressBarMoveTheCaretAndSurfNowhere) {
    settings.set("MRURL", "0", "http://first.example/");
    frmBrowser& w = showFocused();
    w.Combo1.append("http://second.example/");
    Gtk::Entry& entry = *w.Combo1.get_entry();
    entry.grab_focus();
    entry.set_text("ww.typed.example");
    entry.set_position(-1);
    pumpEvents();
    sendKey(w, GDK_KEY_Home);
    EXPECT_EQ(entry.get_position(), 0);
    sendKey(w, GDK_KEY_w);
    EXPECT_EQ(entry.get_text(), "www.typed.example");
    sendKey(w, GDK_KEY_End);
    EXPECT_EQ(entry.get_position(), 17);
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(settings.get("MRURL", "0"), "http://first.example/");
}

struct EscapeCase {
    const char* name;
    bool inAddressBar;  // else the search box
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeInABox : public TextBoxes, public ::testing::WithParamInterface<EscapeCase> {};

// Escape in a box is that box's key press (character 27), not the window's
// Stop: the address bar takes the default away from Search, the search box
// makes Search the default, and the page keeps loading.
TEST_P(EscapeInABox, IsTheBoxsKeyPressAndStopsNothing) {
    frmBrowser& w = showFocused();
    Gtk::Entry& box = GetParam().inAddressBar ? *w.Combo1.get_entry() : w.Text1;
    box.grab_focus();
    pumpEvents();
    // The other box's button is the default when the key comes.
    if (GetParam().inAddressBar)
        w.Command1.grab_default();
    else
        w.Command2.grab_default();
    web.clear();
    sendKey(w, GDK_KEY_Escape);
    EXPECT_EQ(web.calls, std::vector<std::string>{});
    if (GetParam().inAddressBar)
        EXPECT_NE(w.defaultButton(), &w.Command1);
    else
        EXPECT_EQ(w.defaultButton(), &w.Command1);
    EXPECT_TRUE(box.has_focus());
}

const EscapeCase kEscapeCases[] = {{"AddressBar", true}, {"SearchBox", false}};
INSTANTIATE_TEST_SUITE_P(, EscapeInABox, ::testing::ValuesIn(kEscapeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Away from the boxes Escape is still Stop, and the boxes still give the
// window the keys they have no use for.
TEST_F(TextBoxes, EscapeOnThePageStopsAndShortcutsStillWorkFromTheBoxes) {
    frmBrowser& w = showFocused();
    w.Command2.grab_focus();
    pumpEvents();
    web.clear();
    sendKey(w, GDK_KEY_Escape);
    EXPECT_EQ(web.calls, std::vector<std::string>{"Stop"});

    w.Combo1.get_entry()->grab_focus();
    pumpEvents();
    web.clear();
    sendKey(w, GDK_KEY_F5);
    sendKey(w, GDK_KEY_r, GDK_CONTROL_MASK);
    EXPECT_EQ(web.calls, (std::vector<std::string>{"Refresh", "Refresh"}));
}

// ---- Focus ----

struct FocusCase {
    const char* name;
    bool addressBar;
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class KeyboardFocus : public TextBoxes, public ::testing::WithParamInterface<FocusCase> {};

// Taking the keyboard focus (as Tab gives it) leaves the text and its
// selection as they were; GTK selected the whole text.
TEST_P(KeyboardFocus, LeavesTheTextAndSelectionAsTheyWere) {
    frmBrowser& w = showFocused();
    Gtk::Entry& box = GetParam().addressBar ? *w.Combo1.get_entry() : w.Text1;
    box.set_text("Enter your search keyword here");
    box.set_position(5);
    w.Command2.grab_focus();
    pumpEvents();
    box.grab_focus();
    pumpEvents();
    int start = 0, end = 0;
    EXPECT_FALSE(box.get_selection_bounds(start, end)) << start << "-" << end;
    EXPECT_EQ(box.get_position(), 5);

    // A selection the user made survives leaving and coming back.
    box.select_region(2, 7);
    w.Command2.grab_focus();
    pumpEvents();
    box.grab_focus();
    pumpEvents();
    ASSERT_TRUE(box.get_selection_bounds(start, end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 7);
}

const FocusCase kFocusCases[] = {{"SearchBox", false}, {"AddressBar", true}};
INSTANTIATE_TEST_SUITE_P(, KeyboardFocus, ::testing::ValuesIn(kFocusCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Ctrl+L is a command: it still selects the whole address.
TEST_F(TextBoxes, CtrlLStillSelectsTheWholeAddress) {
    frmBrowser& w = showFocused();
    w.Combo1.get_entry()->set_text("http://www.nba.com/");
    w.Command2.grab_focus();
    pumpEvents();
    sendKey(w, GDK_KEY_l, GDK_CONTROL_MASK);
    int start = 0, end = 0;
    ASSERT_TRUE(w.Combo1.get_entry()->get_selection_bounds(start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 19);
}

// ---- Colours ----

// The box as it is drawn on screen, its style brought up to date first
// (GTK otherwise does that at the next frame).
Cairo::RefPtr<Cairo::ImageSurface> render(Gtk::Widget& widget) {
    GdkRGBA* colour = nullptr;
    auto context = widget.get_style_context();
    gtk_style_context_get(context->gobj(), gtk_style_context_get_state(context->gobj()), "background-color", &colour,
                          nullptr);
    if (colour) gdk_rgba_free(colour);
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, widget.get_allocated_width(),
                                               widget.get_allocated_height());
    auto cr = Cairo::Context::create(surface);
    gtk_widget_draw(widget.gobj(), cr->cobj());
    surface->flush();
    return surface;
}

// Pixels of exactly this colour (0xRRGGBB).
int countColour(const Cairo::RefPtr<Cairo::ImageSurface>& surface, std::uint32_t rgb) {
    int count = 0;
    const unsigned char* data = surface->get_data();
    for (int y = 0; y < surface->get_height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * surface->get_stride());
        for (int x = 0; x < surface->get_width(); ++x)
            if ((row[x] & 0xFFFFFFu) == rgb) ++count;
    }
    return count;
}

// The background of the text selection inside a box, as the theme and,
// with `withSheets`, the style sheets the program put on the box give it.
std::string selectionBackground(Gtk::Entry& box, bool withSheets) {
    GtkWidgetPath* path = gtk_widget_path_copy(gtk_widget_get_path(GTK_WIDGET(box.gobj())));
    gtk_widget_path_append_type(path, G_TYPE_NONE);
    gtk_widget_path_iter_set_object_name(path, -1, "selection");
    GtkStyleContext* context = gtk_style_context_new();
    gtk_style_context_set_path(context, path);
    gtk_style_context_set_screen(context, gdk_screen_get_default());
    if (withSheets) {
        for (const char* name : {"tallpine-forecolor", "tallpine-backcolor"}) {
            auto* sheet = static_cast<Glib::RefPtr<Gtk::CssProvider>*>(box.get_data(Glib::Quark(name)));
            if (sheet)
                gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER((*sheet)->gobj()),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        }
    }
    const auto state = static_cast<GtkStateFlags>(GTK_STATE_FLAG_SELECTED | GTK_STATE_FLAG_FOCUSED);
    gtk_style_context_set_state(context, state);
    GdkRGBA* colour = nullptr;
    gtk_style_context_get(context, state, "background-color", &colour, nullptr);
    gchar* text = colour ? gdk_rgba_to_string(colour) : g_strdup("none");
    std::string result = text;
    g_free(text);
    if (colour) gdk_rgba_free(colour);
    g_object_unref(context);
    gtk_widget_path_unref(path);
    return result;
}

// After a colour choice the selected text still shows the theme's
// highlight: the chosen colours colour the box, never the selection inside
// it. Sheets that reached every node of the box painted the selection in
// the chosen background, so selected text showed no highlight.
TEST_F(TextBoxes, SelectedTextKeepsItsHighlightAfterAColourChoice) {
    frmBrowser& w = showFocused();
    for (bool addressBar : {true, false}) {
        SCOPED_TRACE(addressBar ? "address bar" : "search box");
        Gtk::Entry& box = addressBar ? *w.Combo1.get_entry() : w.Text1;
        commonDialogs.colourAnswers.push_back(RgbColour{255, 255, 192});  // light yellow
        commonDialogs.colourAnswers.push_back(RgbColour{0, 0, 255});
        if (addressBar) {
            w.mnuchangebackgroundcoloraddressbar_Click();
            w.mnuchangefontcoloraddressbar_Click();
        } else {
            w.mnuchangebackgroundcolorsearchbox_Click();
            w.mnuchangefontcolorsearchbox_Click();
        }
        ASSERT_NE(box.get_data(Glib::Quark("tallpine-backcolor")), nullptr) << "no colour was applied";
        EXPECT_EQ(selectionBackground(box, true), selectionBackground(box, false));
        EXPECT_NE(selectionBackground(box, true), "rgb(255,255,192)");
    }
}

// The boxes are black on white by design, whatever the desktop's theme: a
// dark theme gave them light text on a dark ground, and a stored "0"
// background then restored the theme's dark instead of white.
class DarkTheme : public TextBoxes {
protected:
    void SetUp() override { Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true; }
    void TearDown() override {
        window.reset();
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = false;
        pumpEvents();
    }

    static Gdk::RGBA styleColour(Gtk::Widget& widget, const char* property) {
        GdkRGBA* colour = nullptr;
        auto context = widget.get_style_context();
        gtk_style_context_get(context->gobj(), gtk_style_context_get_state(context->gobj()), property, &colour,
                              nullptr);
        Gdk::RGBA result(colour ? Glib::wrap(colour, true) : Gdk::RGBA());
        if (colour) gdk_rgba_free(colour);
        return result;
    }
};

TEST_F(DarkTheme, BoxesAreBlackOnWhiteWithABlackCaret) {
    settings.set("Home", "Addressbarbackgroundcolor", "0");
    settings.set("Home", "Searchboxbackgroundcolor", "0");
    frmBrowser& w = showFocused();
    for (Gtk::Entry* box : {w.Combo1.get_entry(), &w.Text1}) {
        SCOPED_TRACE(box->get_name());
        EXPECT_EQ(styleColour(*box, "color").to_string(), "rgb(0,0,0)");
        EXPECT_EQ(styleColour(*box, "caret-color").to_string(), "rgb(0,0,0)");
        EXPECT_EQ(styleColour(*box, "background-color").to_string(), "rgb(255,255,255)");
        const auto surface = render(*box);
        EXPECT_GT(countColour(surface, 0xFFFFFF), surface->get_width() * surface->get_height() / 3);
    }
}

}  // namespace
}  // namespace tallpine::testing
